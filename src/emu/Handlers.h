#pragma once
// The virtual amplifier's handlers: one per command, found through a table by the codec's
// command id. Each decodes its request with the codec, checks every index against what the
// amplifier has (a command naming a scene, channel, band, source or input that does not exist,
// or too short for its layout, is refused with ACK_NOT_READY and changes nothing), applies it
// to the settings and appends its answer, encoded with the codec.

#include <vector>

#include "device/protocol/Commands.h"
#include "emu/VirtualAmplifier.h"

namespace norvane::emu {

// What a handler may touch.
struct Device {
    AmpState& state;
    const VirtualAmplifier::Identity& identity;
    bool answerPcConnect = false;
};

using Answers = std::vector<proto::Packet>;
using Handler = void (*)(Device& device, const proto::Request& request, Answers& out);

// The handler of `command`.
Handler handlerFor(proto::Command command);

// The command a request is, or nothing when the amplifier does not know it. The
// microcontroller acts on the subcommand whatever the operation (a handshake asked with
// OP_GET is answered like one sent with OP_SET).
const proto::CommandRow* commandOf(const proto::Request& request);

// ACK_NOT_READY for `request`; scene commands carry the scene after the status.
proto::Packet notReady(const proto::Request& request);
// The answer to a command the amplifier does not know: ACK_NOT_READY for a get or set of the
// DSP and flash classes and for anything of the microcontroller, nothing otherwise.
void answerUnknown(const proto::Request& request, Answers& out);

// The emulator's own codec context: eight channel slots, eight input slots.
proto::Context emuContext();

// Handlers of the DSP class that act on channels (ChannelHandlers.cpp).
void getFilter(Device&, const proto::Request&, Answers&);
void setFilter(Device&, const proto::Request&, Answers&);
void getEq(Device&, const proto::Request&, Answers&);
void setEq(Device&, const proto::Request&, Answers&);
void getDelay(Device&, const proto::Request&, Answers&);
void setDelay(Device&, const proto::Request&, Answers&);
void getTrim(Device&, const proto::Request&, Answers&);
void setTrim(Device&, const proto::Request&, Answers&);
void getMuteCh(Device&, const proto::Request&, Answers&);
void setMuteCh(Device&, const proto::Request&, Answers&);
void getPhase(Device&, const proto::Request&, Answers&);
void setPhase(Device&, const proto::Request&, Answers&);
void getRoles(Device&, const proto::Request&, Answers&);
void setRoles(Device&, const proto::Request&, Answers&);
void getBypass(Device&, const proto::Request&, Answers&);
void setBypass(Device&, const proto::Request&, Answers&);
void getSolo(Device&, const proto::Request&, Answers&);
void resetEq(Device&, const proto::Request&, Answers&);

// Handlers of the DSP class that act on sources and the mixer (MixerHandlers.cpp).
void getMix(Device&, const proto::Request&, Answers&);
void setMix(Device&, const proto::Request&, Answers&);
void getInputTrim(Device&, const proto::Request&, Answers&);
void setInputTrim(Device&, const proto::Request&, Answers&);
void getCrossMix(Device&, const proto::Request&, Answers&);
void setCrossMix(Device&, const proto::Request&, Answers&);

// Scenes and system (SceneHandlers.cpp).
void saveScene(Device&, const proto::Request&, Answers&);
void readScene(Device&, const proto::Request&, Answers&);
void deleteScene(Device&, const proto::Request&, Answers&);
void setSceneName(Device&, const proto::Request&, Answers&);
void getSceneName(Device&, const proto::Request&, Answers&);
void getSceneId(Device&, const proto::Request&, Answers&);
void getSceneValid(Device&, const proto::Request&, Answers&);
void handshake(Device&, const proto::Request&, Answers&);
void pcConnect(Device&, const proto::Request&, Answers&);
void factoryDefault(Device&, const proto::Request&, Answers&);

// An OP_ACK with `status`.
proto::Packet ack(const proto::Request& request, uint8_t status);
// OP_ACK ACK_READY when `done`, else notReady.
void acknowledge(const proto::Request& request, bool done, Answers& out);
// The settings of scene `scene` (0: live), or null when there is no such scene.
SceneWire* sceneOf(AmpState& state, int scene);
inline bool validChannel(int c) {
    return c >= 0 && c < kChannels;
}
inline bool validSource(int s) {
    return s >= 0 && s < kSources;
}

}  // namespace norvane::emu
