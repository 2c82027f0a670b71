// Request builders of classes CMD_FLASH (scenes) and CMD_MCU (system). All are sent now.
#include <string>

#include "app/Log.h"
#include "device/DeviceLink.h"
#include "device/Payload.h"

namespace norvane {

using namespace proto;

int DeviceLink::SaveScene(uint8_t scene, uint8_t immediatelyByte) {
    DebugLogA("SaveScene scene(%d) immediately=%d\n", scene, immediatelyByte);
    Payload p;
    p.u8(scene).u8(immediatelyByte);
    return exchange(CMD_FLASH, flash::SAVE_SCENE, OP_SET, p.bytes(), kWaitSceneMs);
}

int DeviceLink::ReadScene(uint8_t fromScene, uint8_t toScene) {
    DebugLogA("ReadScene from scene(%d) to scene(%d)\n", fromScene, toScene);
    Payload p;
    p.u8(fromScene).u8(toScene);
    return exchange(CMD_FLASH, flash::READ_SCENE, OP_SET, p.bytes(), kWaitSceneMs);
}

int DeviceLink::DeleteScene(uint8_t scene) {
    DebugLogA("DeleteScene scene(%d)\n", scene);
    Payload p;
    p.u8(scene);
    return exchange(CMD_FLASH, flash::DELETE_SCENE, OP_SET, p.bytes(), kWaitSceneMs);
}

int DeviceLink::SetSceneName(uint8_t scene, const uint8_t (&name)[16]) {
    // The name is logged as text up to its first zero byte.
    std::string text(reinterpret_cast<const char*>(name), 16);
    text.resize(text.find('\0') == std::string::npos ? 16 : text.find('\0'));
    DebugLogA("SetSceneName scene(%d), len(%d), (name)%s\n", scene, 16, text.c_str());
    Payload p;
    p.u8(scene).u8(16);
    for (uint8_t b : name) p.u8(b);
    return exchange(CMD_FLASH, flash::SCENE_NAME, OP_SET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::Get_Scene_Name(uint8_t scene) {
    Payload p;
    p.u8(scene);
    return exchange(CMD_FLASH, flash::SCENE_NAME, OP_GET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::Get_Scene_ID() {
    return exchange(CMD_FLASH, flash::SCENE_ID, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Get_Scene_Valid() {
    return exchange(CMD_FLASH, flash::SCENE_VALID, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Hand_Connect() {
    DebugLogA("Hand_Connect\n");
    return exchange(CMD_MCU, mcu::HANDSHAKE, OP_SET, {}, kWaitDefaultMs);
}

bool DeviceLink::PC_Connect(uint8_t take) {
    DebugLogA("PC_Connect = %d\n", take);
    const uint8_t payload[1] = {take};
    return SendCtrlCommand(CMD_MCU, mcu::PC_CONNECT, OP_SET, payload, 1);
}

int DeviceLink::Factory_Default_Ctrl() {
    return exchange(CMD_MCU, mcu::FACTORY_DEFAULT, OP_SET, {}, kWaitFactoryMs);
}

}  // namespace norvane
