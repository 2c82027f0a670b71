// The table of the virtual amplifier's handlers, and the handlers of the plain settings (source,
// main volume, mutes, link, lock, DSP memory).
#include "emu/Handlers.h"

#include <algorithm>
#include <array>

#include "core/Units.h"

namespace norvane::emu {

using namespace proto;
using C = Command;

namespace {

void getSource(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Source>(ValueReport{d.state.sourceCode}));
}

void setSource(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Source_Switch_Ctrl>(r);
    // Only codes from kSourceCodeBase up to kSourceCodeBase + kSources - 1 are accepted, and the
    // code itself is stored rather than an index. A missing payload or any other code leaves the
    // source unchanged and is answered with ACK_NOT_READY.
    const bool ok = v && v->code >= kSourceCodeBase && v->code < kSourceCodeBase + kSources;
    if (ok) d.state.sourceCode = static_cast<uint8_t>(v->code);
    acknowledge(r, ok, out);
}

void getMainVolume(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Main_Volume>(SignedValueReport{d.state.mainLevel}));
}

// The amplifier receives the attenuation below its top level and keeps the level.
void setMainVolume(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Main_Volume_Ctrl>(r);
    if (v) {
        const double level = units::mainVolumeLevel(v->attenuation).value;
        // The level is clamped to -60..6 before it is narrowed to int8_t, so a computed 9.5 is
        // kept as 6 and -80 is kept as -60. The cast then drops the fraction, so -12.7 becomes
        // -12.
        d.state.mainLevel = static_cast<int8_t>(std::clamp(level, -60.0, 6.0));
    }
    acknowledge(r, v.has_value(), out);
}

void getSubwoofer(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Subwoofer_Volume>(SignedValueReport{d.state.subVolume}));
}

void getMute(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Mute>(ValueReport{d.state.mute}));
}

void setMute(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Mute_Ctrl>(r);
    // Any nonzero value is stored as 1, so a read of the mute only returns 0 or 1.
    if (v) d.state.mute = v->value ? 1 : 0;
    acknowledge(r, v.has_value(), out);
}

void getAmpMute(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Amp_Mute>(ValueReport{d.state.ampMute}));
}

void setAmpMute(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Amp_Mute_Ctrl>(r);
    if (v) d.state.ampMute = v->value ? 1 : 0;
    acknowledge(r, v.has_value(), out);
}

void getSpeakerConfig(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Speaker_Config>(ValueReport{d.state.speakerConfig}));
}

void getLink(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Get_CH_Link>(r);
    // A failed decode and a scene that sceneOf rejects both leave a null scene, which the next
    // line answers with ACK_NOT_READY.
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    if (!scene) return out.push_back(notReady(r));
    LinkReport rep{v->scene, scene->link, {}};
    // The scene's fixed array of link bytes is copied into the report's vector, and the report is
    // encoded with the emulator's own context.
    rep.linkBytes.assign(scene->linkBytes.begin(), scene->linkBytes.end());
    out.push_back(report<C::Get_CH_Link>(rep, emuContext()));
}

// Link bytes hold one pair each, from << 4 | to.
void setLink(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::CH_Link_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    if (scene) {
        scene->link = v->link ? 1 : 0;
        // Clearing first removes pairs left by an earlier, longer list, so every byte after the
        // new pairs reads 0.
        scene->linkBytes.fill(0);
        // Pairs beyond the scene's link byte count are dropped without notice, and the request is
        // still acknowledged as done.
        for (size_t p = 0; p < v->pairs.size() && p < scene->linkBytes.size(); ++p) {
            // Each side keeps only its low four bits, so from 2 to 5 gives 0x25, and a from of
            // 0x12 keeps only its 2.
            scene->linkBytes[p] =
                static_cast<uint8_t>((v->pairs[p].from & 0x0F) << 4 | (v->pairs[p].to & 0x0F));
        }
    }
    // Success depends only on the scene being found, so the pair list itself is never refused.
    acknowledge(r, scene != nullptr, out);
}

void getLock(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Get_CH_Lock>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    if (!scene) return out.push_back(notReady(r));
    out.push_back(report<C::Get_CH_Lock>(LockReport{v->scene, scene->lock}));
}

void setLock(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::CH_Lock_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    if (scene) scene->lock = v->lock ? 1 : 0;
    acknowledge(r, scene != nullptr, out);
}

void getMemory(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Get_MemData>(r);
    if (!v) return out.push_back(notReady(r));
    const auto it = d.state.memory.find(v->address);
    // An address that was never written, or was cleared by writing 0, reads as 0, which matches
    // how setMemory drops zero words.
    const uint32_t word = it == d.state.memory.end() ? 0 : it->second;
    out.push_back(report<C::Get_MemData>(MemoryWord{v->address, word}));
}

// At most kMemoryWords words apart from zero: a word held can always change, and writing 0
// frees its place, but a new word beyond the bound is refused.
void setMemory(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Set_MemData>(r);
    auto& memory = d.state.memory;
    bool ok = v.has_value();
    // Writing 0 erases the address and is acknowledged even when the address was not held, so a
    // zero write never counts against the bound.
    if (ok && v->data == 0) {
        memory.erase(v->address);
    } else if (ok) {
        // While kMemoryWords words are held, a nonzero write to one of them succeeds. A write to
        // any new address is refused and leaves memory unchanged.
        ok = memory.size() < kMemoryWords || memory.contains(v->address);
        if (ok) memory[v->address] = v->data;
    }
    acknowledge(r, ok, out);
}

// One table row. handlerFor finds a row by the command's numeric value and then checks the row's
// command field.
struct HandlerRow {
    Command command;
    Handler handler;
};

// The array is sized to C::kCount, so any rows not listed are value-initialised with a null
// handler.
const std::array<HandlerRow, static_cast<size_t>(C::kCount)> kHandlers = {{
    {C::Source_Switch_Ctrl, setSource},
    {C::Get_Source, getSource},
    {C::Main_Volume_Ctrl, setMainVolume},
    {C::Get_Main_Volume, getMainVolume},
    {C::Get_Subwoofer_Volume, getSubwoofer},
    {C::Mute_Ctrl, setMute},
    {C::Get_Mute, getMute},
    {C::Filter_Ctrl, setFilter},
    {C::Get_Filter, getFilter},
    {C::EQ_Ctrl, setEq},
    {C::Get_EQ, getEq},
    {C::Delay_Ctrl, setDelay},
    {C::Get_Delay, getDelay},
    {C::Trim_Ctrl, setTrim},
    {C::Get_Trim, getTrim},
    {C::Mute_Ch_Ctrl, setMuteCh},
    {C::Get_Mute_Ch, getMuteCh},
    {C::Phase_Ctrl, setPhase},
    {C::Get_Phase, getPhase},
    {C::Mix_Ch_Ctrl, setMix},
    {C::Get_Mix_Ch, getMix},
    {C::CH_Type_Ctrl, setRoles},
    {C::Get_CH_Type, getRoles},
    {C::CH_Link_Ctrl, setLink},
    {C::Get_CH_Link, getLink},
    {C::CH_Lock_Ctrl, setLock},
    {C::Get_CH_Lock, getLock},
    {C::PEQ_Reset_Ctrl, resetEq},
    {C::PEQ_Bypass_Ctrl, setBypass},
    {C::Get_PEQ_Bypass, getBypass},
    {C::Input_Mix_Trim_Ctrl, setInputTrim},
    {C::Get_Input_Mix_CH_Trim, getInputTrim},
    {C::Get_Ch_Solo, getSolo},
    {C::Get_Speaker_Config, getSpeakerConfig},
    {C::Amp_Mute_Ctrl, setAmpMute},
    {C::Get_Amp_Mute, getAmpMute},
    {C::Set_MemData, setMemory},
    {C::Get_MemData, getMemory},
    {C::Cross_Source_Mix_Ctrl, setCrossMix},
    {C::Get_Mix_Source2, getCrossMix},
    {C::SaveScene, saveScene},
    {C::ReadScene, readScene},
    {C::DeleteScene, deleteScene},
    {C::SetSceneName, setSceneName},
    {C::Get_Scene_Name, getSceneName},
    {C::Get_Scene_ID, getSceneId},
    {C::Get_Scene_Valid, getSceneValid},
    {C::Hand_Connect, handshake},
    {C::PC_Connect, pcConnect},
    {C::Factory_Default_Ctrl, factoryDefault},
}};

}  // namespace

Handler handlerFor(Command command) {
    // The command's value is used directly as the index, so it must be below C::kCount.
    const HandlerRow& h = kHandlers[static_cast<size_t>(command)];
    // A row placed out of order, or a command with no row, yields null instead of another
    // command's handler.
    return h.command == command ? h.handler : nullptr;
}

const CommandRow* commandOf(const Request& request) {
    // An exact match on class, subcommand and operation is tried first.
    if (const CommandRow* r = findCommand(request.cls, request.sub, request.op)) return r;
    // For the microcontroller class the operation is ignored by retrying the lookup with OP_SET,
    // so an unlisted operation on a known subcommand still finds it.
    if (request.cls == CMD_MCU) return findCommand(request.cls, request.sub, OP_SET);
    return nullptr;
}

Packet ack(const Request& request, uint8_t status) {
    return Packet{request.cls, request.sub, OP_ACK, {status}};
}

Packet notReady(const Request& request) {
    Packet p = ack(request, ACK_NOT_READY);
    // Here a scene command means a known set of the flash class.
    const bool sceneCommand = request.cls == CMD_FLASH && request.op == OP_SET &&
                              findCommand(request.cls, request.sub, request.op);
    // Its first payload byte, taken as the scene, follows the status. An empty payload puts 0 in
    // that place.
    if (sceneCommand) p.data.push_back(request.payload.empty() ? 0 : request.payload[0]);
    return p;
}

void acknowledge(const Request& request, bool done, Answers& out) {
    out.push_back(done ? ack(request, ACK_READY) : notReady(request));
}

void answerUnknown(const Request& request, Answers& out) {
    const bool getOrSet = request.op == OP_GET || request.op == OP_SET;
    const bool dspOrFlash = request.cls == CMD_DSP || request.cls == CMD_FLASH;
    // Any other request, such as an unknown OP_ACK of the DSP class, gets no answer at all.
    if ((dspOrFlash && getOrSet) || request.cls == CMD_MCU) {
        out.push_back(ack(request, ACK_NOT_READY));
    }
}

SceneWire* sceneOf(AmpState& state, int scene) {
    // Scenes 0 through kScenes inclusive are accepted, where 0 is the live settings. A negative
    // number gives null.
    return scene >= 0 && scene <= kScenes ? &state.scenes[static_cast<size_t>(scene)] : nullptr;
}

Context emuContext() {
    // This context is passed to report and decode wherever a layout depends on the channel and
    // input slot counts.
    return Context{kChannels, kInputSlots};
}

}  // namespace norvane::emu
