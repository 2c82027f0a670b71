// Request builders of classes CMD_FLASH (scenes) and CMD_MCU (system). All are sent now.
#include <string>

#include "app/Log.h"
#include "device/DeviceLink.h"

namespace norvane {

using namespace proto;
using C = Command;

LinkResult DeviceLink::SaveScene(uint8_t scene, uint8_t immediatelyByte) {
    DebugLogA("SaveScene scene(%d) immediately=%d\n", scene, immediatelyByte);
    const SaveSceneArgs v{scene, immediatelyByte};
    return query(C::SaveScene, encode<C::SaveScene>(v, CodecContext()));
}

LinkResult DeviceLink::ReadScene(uint8_t fromScene, uint8_t toScene) {
    DebugLogA("ReadScene from scene(%d) to scene(%d)\n", fromScene, toScene);
    const ReadSceneArgs v{fromScene, toScene};
    return query(C::ReadScene, encode<C::ReadScene>(v, CodecContext()));
}

LinkResult DeviceLink::DeleteScene(uint8_t scene) {
    DebugLogA("DeleteScene scene(%d)\n", scene);
    return query(C::DeleteScene, encode<C::DeleteScene>(SceneArg{scene}, CodecContext()));
}

LinkResult DeviceLink::SetSceneName(uint8_t scene, const uint8_t (&name)[16]) {
    // The name is logged as text up to its first zero byte.
    std::string text(reinterpret_cast<const char*>(name), 16);
    text.resize(text.find('\0') == std::string::npos ? 16 : text.find('\0'));
    DebugLogA("SetSceneName scene(%d), len(%d), (name)%s\n", scene, 16, text.c_str());
    const SceneNameSet v{scene, std::vector<uint8_t>(std::begin(name), std::end(name))};
    return query(C::SetSceneName, encode<C::SetSceneName>(v, CodecContext()));
}

LinkResult DeviceLink::Get_Scene_Name(uint8_t scene) {
    return query(C::Get_Scene_Name, encode<C::Get_Scene_Name>(SceneArg{scene}, CodecContext()));
}

LinkResult DeviceLink::Get_Scene_ID() {
    return query(C::Get_Scene_ID, encode<C::Get_Scene_ID>({}, CodecContext()));
}

LinkResult DeviceLink::Get_Scene_Valid() {
    return query(C::Get_Scene_Valid, encode<C::Get_Scene_Valid>({}, CodecContext()));
}

LinkResult DeviceLink::Hand_Connect() {
    DebugLogA("Hand_Connect\n");
    // The identity is taken from the answer as it arrives, before any decoder posts it, so
    // whoever handles the handshake event already sees it in Model() and McuIsNormalMode().
    return query(C::Hand_Connect, encode<C::Hand_Connect>({}, CodecContext()),
                 [this](const Packet& answer) { adoptIdentity(answer); });
}

bool DeviceLink::PC_Connect(uint8_t take) {
    DebugLogA("PC_Connect = %d\n", take);
    const Encoded e = encode<C::PC_Connect>(PcConnectArgs{take}, CodecContext());
    const Request& r = *e.request;  // one raw byte: never refused
    return SendCtrlCommand(r.cls, r.sub, r.op, r.payload.data(),
                           static_cast<uint8_t>(r.payload.size()));
}

LinkResult DeviceLink::Factory_Default_Ctrl() {
    return query(C::Factory_Default_Ctrl, encode<C::Factory_Default_Ctrl>({}, CodecContext()));
}

}  // namespace norvane
