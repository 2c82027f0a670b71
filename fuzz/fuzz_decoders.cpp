// Feeds arbitrary input through the receive parser into the controller's sink of device
// events (the codec's decoding and the messages it posts), and every event into the tuning
// records, as device reports reach the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>

#include "control/DeviceEventApply.h"
#include "control/DeviceEvents.h"
#include "core/Facts.h"
#include "device/protocol/Answers.h"
#include "device/protocol/PacketParser.h"

namespace {

using namespace norvane;

struct World {
    DeviceEvents sink{proto::Context{}};
    std::shared_ptr<MessageQueue> windows = std::make_shared<MessageQueue>();
    std::unique_ptr<TuningRecords> records = std::make_unique<TuningRecords>();
    SceneNameCodec codec;
    bool normalMode = false;  // as the handshakes in the input say
    World() { sink.SetWindow(windows); }
    void apply() {
        while (auto msg = windows->tryPop()) {
            switch (msg->message) {
                case WM_DSP_VALUE:
                    ReadDspValueCallback(*records, *msg);
                    break;
                case WM_MCU_VALUE:
                    ReadMcuValueCallback(*records, *msg, normalMode);
                    break;
                case WM_SCENE_VALUE:
                    ReadSenceValueCallback(*records, *msg, codec);
                    break;
                case WM_KTV_VALUE:
                    ReadKtvValueCallback(*records, *msg);
                    break;
                default:
                    break;
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    proto::PacketParser parser;
    for (size_t i = 0; i < size; ++i) {
        if (!parser.step(data[i])) continue;
        const auto packet = proto::packetOf(parser.type(), parser.body());
        if (!packet) continue;
        for (const proto::DeviceEvent& e : proto::decodeAnswer(*packet, proto::Context{})) {
            if (std::holds_alternative<proto::HandshakeEvent>(e)) w.normalMode = true;
            if (std::holds_alternative<proto::LoaderEvent>(e)) w.normalMode = false;
        }
        w.sink.decode(parser.type(), parser.body());
        w.apply();
    }
    return 0;
}
