// The virtual amplifier's handlers of the stored scenes and of the microcontroller: save,
// read, delete and name scenes, the current scene and the valid mask; the handshake, the
// tool taking and releasing the device, and the factory reset.
#include <algorithm>

#include "emu/Handlers.h"

namespace norvane::emu {

using namespace proto;
using C = Command;

namespace {

bool stored(int scene) {
    return scene >= 1 && scene <= kScenes;
}

// A scene command's acknowledgement carries the scene after the status.
void sceneAck(const Request& r, int scene, bool done, Answers& out) {
    out.push_back(Packet{
        r.cls, r.sub, OP_ACK, {done ? ACK_READY : ACK_NOT_READY, static_cast<uint8_t>(scene)}});
}

}  // namespace

// Byte 1 set: the scene's own settings were just written with its scene number (a whole profile
// being stored) and are kept; otherwise the live settings are saved into it. Either way the
// scene becomes valid and current.
void saveScene(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::SaveScene>(r);
    if (!v) return out.push_back(notReady(r));
    const bool ok = stored(v->scene);
    if (ok) {
        if (v->immediately == 0) d.state.scenes[v->scene] = d.state.scenes[0];
        d.state.validMask |= static_cast<uint16_t>(1u << (v->scene - 1));
        d.state.currentScene = static_cast<uint8_t>(v->scene);
    }
    sceneAck(r, v->scene, ok, out);
}

// To scene 0 loads the stored scene into the live settings; to 255 only acknowledges.
void readScene(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::ReadScene>(r);
    if (!v) return out.push_back(notReady(r));
    const bool ok = stored(v->from) && (v->to == 0 || v->to == 255);
    if (ok && v->to == 0) {
        d.state.scenes[0] = d.state.scenes[v->from];
        d.state.currentScene = static_cast<uint8_t>(v->from);
    }
    sceneAck(r, v->from, ok, out);
}

void deleteScene(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::DeleteScene>(r);
    if (!v) return out.push_back(notReady(r));
    const bool ok = stored(v->scene);
    if (ok) {
        d.state.validMask &= static_cast<uint16_t>(~(1u << (v->scene - 1)));
        d.state.scenes[v->scene] = factoryScene();
        eraseName(d.state.names[v->scene - 1]);
        if (d.state.currentScene == v->scene) d.state.currentScene = 0;
    }
    sceneAck(r, v->scene, ok, out);
}

// A name keeps its first 16 bytes, zero-padded.
void setSceneName(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::SetSceneName>(r);
    if (!v) return out.push_back(notReady(r));
    const bool ok = stored(v->scene);
    if (ok) {
        uint8_t(&name)[kNameBytes] = d.state.names[v->scene - 1];
        std::fill(std::begin(name), std::end(name), 0);
        std::copy_n(v->name.begin(), std::min<size_t>(v->name.size(), kNameBytes), name);
    }
    sceneAck(r, v->scene, ok, out);
}

void getSceneName(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Get_Scene_Name>(r);
    if (!v || !stored(v->scene)) return out.push_back(notReady(r));
    SceneNameReport rep{v->scene, {}};
    std::copy_n(d.state.names[v->scene - 1], kNameBytes, rep.name.begin());
    out.push_back(report<C::Get_Scene_Name>(rep));
}

void getSceneId(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Scene_ID>(ValueReport{d.state.currentScene}));
}

void getSceneValid(Device& d, const Request&, Answers& out) {
    out.push_back(report<C::Get_Scene_Valid>(WordReport{d.state.validMask}));
}

// The loader is answered before any handler runs (VirtualAmplifier::handle).
void handshake(Device& d, const Request&, Answers& out) {
    const VirtualAmplifier::Identity& id = d.identity;
    out.push_back(
        report<C::Hand_Connect>(HandshakeReport{1, id.model, id.masterVersion, id.slaveVersion}));
}

void pcConnect(Device& d, const Request& r, Answers& out) {
    if (d.answerPcConnect) out.push_back(ack(r, ACK_READY));
}

// Everything but the DSP memory returns to the factory state.
void factoryDefault(Device& d, const Request& r, Answers& out) {
    AmpState fresh = factoryState();
    fresh.memory = std::move(d.state.memory);
    d.state = std::move(fresh);
    out.push_back(ack(r, ACK_READY));
}

}  // namespace norvane::emu
