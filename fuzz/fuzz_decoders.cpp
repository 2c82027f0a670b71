// Feeds arbitrary input through the receive parser into the decoders, and every event they
// post into the tuning records, as device reports reach the program.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/DeviceLink.h"
#include "control/DeviceEventApply.h"
#include "device/ResponseDecoder.h"
#include "device/WindowMessages.h"
#include "device/protocol/PacketParser.h"

namespace {

using namespace norvane;

class NoDevice : public HidBackend {
public:
    int init() override { return 0; }
    std::unique_ptr<HidDevice> openFirst(uint16_t, uint16_t) override { return nullptr; }
    std::string describe() const override { return "none"; }
};

struct World {
    DeviceLink link{std::make_shared<NoDevice>()};
    ResponseDecoder decoder{link};
    std::shared_ptr<MessageQueue> windows = std::make_shared<MessageQueue>();
    std::unique_ptr<TuningRecords> records = std::make_unique<TuningRecords>();
    SceneNameCodec codec;
    World() {
        link.SetWindow(LinkWindow::Main, windows);
        link.SetWindow(LinkWindow::Scene, windows);
        link.SetWindow(LinkWindow::Memory, windows);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    proto::PacketParser parser;
    for (size_t i = 0; i < size; ++i) {
        if (!parser.step(data[i])) continue;
        w.decoder.decode(parser.type(), parser.body());
        while (auto msg = w.windows->tryPop()) {
            switch (msg->message) {
                case WM_DSP_VALUE:
                    ReadDspValueCallback(*w.records, *msg);
                    break;
                case WM_MCU_VALUE:
                    ReadMcuValueCallback(*w.records, *msg, w.link.McuIsNormalMode());
                    break;
                case WM_SCENE_VALUE:
                    ReadSenceValueCallback(*w.records, *msg, w.codec);
                    break;
                case WM_KTV_VALUE:
                    ReadKtvValueCallback(*w.records, *msg);
                    break;
                default:
                    break;
            }
        }
    }
    return 0;
}
