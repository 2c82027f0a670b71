// Request builders of class CMD_DSP: the tuning commands.
#include "app/Log.h"
#include "device/DeviceLink.h"
#include "device/Payload.h"
#include "device/protocol/Encoding.h"

namespace norvane {

using namespace proto;

namespace {

// A range payload that does not fit its block is a caller error: refuse it, loudly.
bool refuseOversize(const char* name, const Payload& p) {
    if (p.fits()) return false;
    DebugLogA("%s: range too long for one command, not sent\n", name);
    return true;
}

}  // namespace

// A getter whose request is the range header.
int DeviceLink::rangeGet(const char* name, uint8_t sub, uint8_t scene, uint8_t source,
                         uint8_t first, uint8_t last) {
    DebugLogA("%s: scene(%d), channel(%d)\n", name, scene, first);
    Payload p;
    p.range(scene, source, first, last);
    return exchange(CMD_DSP, sub, OP_GET, p.bytes(), kWaitDefaultMs);
}

// A setter of one byte per channel, logged as "NAME: scene(s), channel(c), FIELD(v)".
int DeviceLink::byteRangeSet(const char* name, const char* field, uint8_t sub, uint8_t scene,
                             uint8_t source, uint8_t first, uint8_t last, const uint8_t* values,
                             bool immediately) {
    Payload p;
    p.range(scene, source, first, last);
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("%s: scene(%d), channel(%d), %s(%d)\n", name, scene, first + i, field, values[i]);
        p.u8(values[i]);
    }
    if (refuseOversize(name, p)) return 0;
    return submit(CMD_DSP, sub, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Source_Switch_Ctrl(uint8_t sourceCode, bool immediately) {
    DebugLogA("Source_Switch_Ctrl: source(0x%x)\n", sourceCode);
    Payload p;
    p.u8(sourceCode);
    return submit(CMD_DSP, dsp::SOURCE, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_Source() {
    DebugLogA("Get_Source\n");
    return exchange(CMD_DSP, dsp::SOURCE, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Main_Volume_Ctrl(float attenuation, bool immediately) {
    DebugLogA("Main_Volume_Ctrl gain:(%.1f) \n", attenuation);
    Payload p;
    p.u8(encodeSignedByte(attenuation));
    return submit(CMD_DSP, dsp::MAIN_VOLUME, OP_SET, std::move(p.bytes()), immediately,
                  kWaitDefaultMs);
}

int DeviceLink::Get_Main_Volume() {
    DebugLogA("Get_Main_Volume\n");
    return exchange(CMD_DSP, dsp::MAIN_VOLUME, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Get_Subwoofer_Volume() {
    DebugLogA("Get_Subwoofer_Volume\n");
    return exchange(CMD_DSP, dsp::SUB_VOLUME, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Mute_Ctrl(uint8_t mute, bool immediately) {
    Payload p;
    p.u8(mute);
    return submit(CMD_DSP, dsp::MUTE, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_Mute() {
    DebugLogA("Get_Mute\n");
    return exchange(CMD_DSP, dsp::MUTE, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Filter_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t filter,
                            uint8_t type, uint16_t freq, uint8_t slope, bool immediately) {
    DebugLogA(
        "Filter_Ctrl scene@(%d), source(%d), ch(%d), iFilter(%d), freq(%d), slope(%d), "
        "type(%d)\n",
        scene, source, channel, filter, freq, slope, type);
    Payload p;
    p.u8(scene).u8(source).u8(channel).u8(filter).u8(type).u16(freq).u8(slope);
    return submit(CMD_DSP, dsp::FILTER, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_Filter(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Filter", dsp::FILTER, scene, source, first, last);
}

int DeviceLink::EQ_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t band, uint16_t freq,
                        float q, float gain, bool immediately) {
    DebugLogA("EQ_Ctrl: gain(%.2f) ,freqValue(%d) ,qValue(%f) @ band(%d) @channel(%d) @scene(%d)\n",
              gain, freq, q, band, channel, scene);
    const WholeDigit qb = encodeQ(q);
    const WholeDigit gb = encodeEqGain(gain);
    Payload p;
    p.u8(scene).u8(source).u8(channel).u8(band).u16(freq);
    p.u8(qb.whole).u8(qb.digit).u8(gb.whole).u8(gb.digit);
    return submit(CMD_DSP, dsp::EQ, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_EQ(uint8_t scene, uint8_t source, uint8_t channel, uint8_t firstBand,
                       uint8_t lastBand) {
    DebugLogA("Get_EQ: scene(%d), channel(%d), band(%d to %d)\n", scene, channel, firstBand,
              lastBand);
    Payload p;
    p.u8(scene).u8(source).u8(channel).u8(firstBand).u8(lastBand);
    return exchange(CMD_DSP, dsp::EQ, OP_GET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::Delay_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                           const float* delays, bool immediately) {
    Payload p(52);
    p.range(scene, source, first, last);
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("Delay_Ctrl: scene(%d), channel(%d), delay(%.3f)\n", scene, first + i, delays[i]);
        const DelayBytes d = encodeDelay(delays[i]);
        p.u8(d.ms).u8(d.usHigh).u8(d.usLow);
    }
    if (refuseOversize("Delay_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::DELAY, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_Delay(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Delay", dsp::DELAY, scene, source, first, last);
}

int DeviceLink::Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                          const float* attenuations, bool immediately) {
    DebugLogA("destch_x = %d, dest_chy = %d\n", first, last);
    Payload p;
    p.range(scene, source, first, last);
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("Trim_Ctrl: scene(%d), channel(%d), trim(%.2f)\n", scene, first + i,
                  attenuations[i]);
        p.u8(encodeSignedByte(attenuations[i]));
    }
    if (refuseOversize("Trim_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::TRIM, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_Trim(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Trim", dsp::TRIM, scene, source, first, last);
}

int DeviceLink::Mute_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                             const uint8_t* values, bool immediately) {
    return byteRangeSet("Mute_Ch_Ctrl", "mute", dsp::MUTE_CH, scene, source, first, last, values,
                        immediately);
}

int DeviceLink::Get_Mute_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Mute_Ch", dsp::MUTE_CH, scene, source, first, last);
}

int DeviceLink::Phase_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                           const uint8_t* values, bool immediately) {
    return byteRangeSet("Phase_Ctrl", "phase", dsp::PHASE, scene, source, first, last, values,
                        immediately);
}

int DeviceLink::Get_Phase(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Phase", dsp::PHASE, scene, source, first, last);
}

int DeviceLink::Mix_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                            const uint16_t* masks, bool immediately) {
    const bool wide = InputChannelCount() >= 9;
    Payload p;
    p.range(scene, source, first, last);
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("Mix_Ch_Ctrl: scene(%d), source(%d), output_channel(%d), input_ch(0x%x)\n", scene,
                  source, first + i, masks[i]);
        if (wide) {
            p.u16(masks[i]);
        } else {
            p.u8(masks[i]);
        }
    }
    if (refuseOversize("Mix_Ch_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::MIX_CH, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_Mix_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Mix_Ch", dsp::MIX_CH, scene, source, first, last);
}

int DeviceLink::CH_Type_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                             const uint8_t* roles, bool immediately) {
    DebugLogA("CH_Type_Ctrl scene(%d), source(%d), ch_x(%d), ch_y(%d)\n", scene, source, first,
              last);
    Payload p;
    p.range(scene, source, first, last);
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("CH_Type_Ctrl channel(%d) -> t_ch_type(0x%x)\n", first + i, roles[i]);
        p.u8(roles[i]);
    }
    if (refuseOversize("CH_Type_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::CH_TYPE, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_CH_Type(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_CH_Type", dsp::CH_TYPE, scene, source, first, last);
}

int DeviceLink::CH_Link_Ctrl(uint8_t scene, uint8_t link, uint8_t pairCount, const uint8_t* pairs,
                             bool immediately) {
    DebugLogA("CH_Link_Ctrl scene(%d), link(%d), ch_count(%d)\n", scene, link, pairCount);
    Payload p;
    p.u8(scene).u8(link).u8(pairCount);
    for (int i = 0; i < pairCount; ++i) {
        DebugLogA("from ch(%d) to ch(%d)\n", pairs[2 * i], pairs[2 * i + 1]);
        p.u8(pairs[2 * i]).u8(pairs[2 * i + 1]);
    }
    if (refuseOversize("CH_Link_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::CH_LINK, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_CH_Link(uint8_t scene) {
    DebugLogA("Get_CH_Link: scene(%d)\n", scene);
    Payload p;
    p.u8(scene);
    return exchange(CMD_DSP, dsp::CH_LINK, OP_GET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::CH_Lock_Ctrl(uint8_t scene, uint8_t lock, bool immediately) {
    Payload p;
    p.u8(scene).u8(lock);
    return submit(CMD_DSP, dsp::CH_LOCK, OP_SET, std::move(p.bytes()), immediately, kWaitDefaultMs);
}

int DeviceLink::Get_CH_Lock(uint8_t scene) {
    DebugLogA("Get_CH_Lock: scene(%d)\n", scene);
    Payload p;
    p.u8(scene);
    return exchange(CMD_DSP, dsp::CH_LOCK, OP_GET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::PEQ_Reset_Ctrl(uint8_t scene, uint8_t source, uint8_t channelCount,
                               const uint8_t* channels, bool immediately) {
    std::string line;
    Payload p;
    p.u8(scene).u8(source).u8(channelCount);
    for (int i = 0; i < channelCount; ++i) {
        line += "ch(" + std::to_string(channels[i]) + "), ";
        p.u8(channels[i]);
    }
    DebugLogA("PEQ_Reset_Ctrl: scene(%d), ch_count(%d), %s\n", scene, channelCount, line.c_str());
    if (refuseOversize("PEQ_Reset_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::PEQ_RESET, OP_SET, std::move(p.bytes()), immediately,
                  kWaitDefaultMs);
}

int DeviceLink::PEQ_Bypass_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                const uint8_t* values, bool immediately) {
    return byteRangeSet("PEQ_Bypass_Ctrl", "bypass", dsp::PEQ_BYPASS, scene, source, first, last,
                        values, immediately);
}

int DeviceLink::Get_PEQ_Bypass(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_PEQ_Bypass", dsp::PEQ_BYPASS, scene, source, first, last);
}

int DeviceLink::Input_Mix_Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t input, uint8_t firstOut,
                                    uint8_t lastOut, const int* trims, bool immediately) {
    std::string line;
    Payload p;
    p.u8(scene).u8(source).u8(input).u8(firstOut).u8(lastOut);
    for (int i = 0; i < rangeCount(firstOut, lastOut); ++i) {
        line +=
            "out_ch(" + std::to_string(firstOut + i) + ")=trim(" + std::to_string(trims[i]) + "), ";
        p.u8(static_cast<unsigned>(trims[i]));
    }
    DebugLogA(
        "Input_Mix_Trim_Ctrl: scene(%d), source(%d), in_channel(%d),out_channel(%d to "
        "%d), %s\n",
        scene, source, input, firstOut, lastOut, line.c_str());
    if (refuseOversize("Input_Mix_Trim_Ctrl", p)) return 0;
    return submit(CMD_DSP, dsp::INPUT_MIX_TRIM, OP_SET, std::move(p.bytes()), immediately,
                  kWaitDefaultMs);
}

int DeviceLink::Get_Input_Mix_CH_Trim(uint8_t scene, uint8_t source, uint8_t input,
                                      uint8_t firstOut, uint8_t lastOut) {
    DebugLogA("Get_Input_Mix_CH_Trim: scene(%d), source(%d), in_channel(%d)\n", scene, source,
              input);
    Payload p;
    p.u8(scene).u8(source).u8(input).u8(firstOut).u8(lastOut);
    return exchange(CMD_DSP, dsp::INPUT_MIX_TRIM, OP_GET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::Get_Ch_Solo(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet("Get_Ch_Solo", dsp::CH_SOLO, scene, source, first, last);
}

int DeviceLink::Get_Speaker_Config() {
    DebugLogA("Get_Speaker_Config\n");
    return exchange(CMD_DSP, dsp::SPEAKER_CONFIG, OP_GET, {}, kWaitDefaultMs);
}

int DeviceLink::Amp_Mute_Ctrl(uint8_t tMute, bool immediately) {
    DebugLogA("Amp_Mute_Ctrl t_mute(%d)\n", tMute);
    Payload p;
    p.u8(tMute);
    return submit(CMD_DSP, dsp::AMP_MUTE, OP_SET, std::move(p.bytes()), immediately,
                  kWaitDefaultMs);
}

int DeviceLink::Get_Amp_Mute() {
    DebugLogA("Get_Amp_Mute\n");
    return exchange(CMD_DSP, dsp::AMP_MUTE, OP_GET, {}, kWaitDefaultMs);
}

namespace {
void logMemory(uint32_t address, uint32_t data) {
    DebugLogA("Get_MemData: addr(0x%08x), data(0x%08x)\n", address, data);
    DebugLogA("addr %02x, %02x, %02x, %02x\n", address & 0xFF, (address >> 8) & 0xFF,
              (address >> 16) & 0xFF, address >> 24);
    DebugLogA("data %02x, %02x, %02x, %02x\n", data & 0xFF, (data >> 8) & 0xFF, (data >> 16) & 0xFF,
              data >> 24);
}
}  // namespace

int DeviceLink::Set_MemData(uint32_t address, uint32_t data, bool immediately) {
    logMemory(address, data);
    Payload p;
    p.u32le(address).u32le(data);
    return submit(CMD_DSP, dsp::MEM_DATA, OP_SET, std::move(p.bytes()), immediately,
                  kWaitDefaultMs);
}

int DeviceLink::Get_MemData(uint32_t address) {
    logMemory(address, 0);
    Payload p;
    p.u32le(address).u32le(0);
    return exchange(CMD_DSP, dsp::MEM_DATA, OP_GET, p.bytes(), kWaitDefaultMs);
}

int DeviceLink::Cross_Source_Mix_Ctrl(uint8_t scene, uint8_t source, uint8_t ch, uint8_t viceSource,
                                      uint8_t viceCh, uint8_t viceGain, bool immediately) {
    DebugLogA(
        "Cross_Source_Mix_Ctrl: scene(0x%x), source(0x%x), ch(0x%x), vice_source(0x%x), "
        "vice_ch(0x%x), vice_gain(0x%x)\n",
        scene, source, ch, viceSource, viceCh, viceGain);
    Payload p;
    p.u8(scene).u8(source).u8(ch).u8(viceSource).u8(viceCh).u8(viceGain);
    return submit(CMD_DSP, dsp::CROSS_SOURCE_MIX, OP_SET, std::move(p.bytes()), immediately,
                  kWaitDefaultMs);
}

int DeviceLink::Get_Mix_Source2(uint8_t scene, uint8_t source, uint8_t ch) {
    DebugLogA("Get_Mix_Source2: scene(%d), source(%d), ch(%d)\n", scene, source, ch);
    Payload p;
    p.u8(scene).u8(source).u8(ch).u8(0).u8(0).u8(0);
    return exchange(CMD_DSP, dsp::CROSS_SOURCE_MIX, OP_GET, p.bytes(), kWaitDefaultMs);
}

}  // namespace norvane
