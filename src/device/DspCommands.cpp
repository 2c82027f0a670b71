// Request builders of class CMD_DSP: the tuning commands. Each logs what it sends and hands
// its typed payload to the codec (device/protocol/Commands.h), which lays out the bytes.
#include "app/Log.h"
#include "device/DeviceLink.h"

namespace norvane {

using namespace proto;
using C = Command;

namespace {

// Builds the range header in the order scene, source, first, last. The same order is used by every
// range getter and every per-channel setter below.
RangeHeader header(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return RangeHeader{scene, source, first, last};
}

// One value per channel of the range from `first` to `last`, as the codec's type.
template <class T, class From>
std::vector<T> perChannel(uint8_t first, uint8_t last, const From* values) {
    // Reads exactly rangeCount(first, last) entries from values, so the caller's array must hold
    // at least that many. Each entry is converted with T(...): floats are widened to double for
    // delays, and bytes or 16-bit masks become int.
    std::vector<T> out;
    for (int i = 0; i < rangeCount(first, last); ++i) out.push_back(T(values[i]));
    return out;
}

}  // namespace

// A getter whose request is the range header (every such getter's payload is RangeHeader).
LinkResult DeviceLink::rangeGet(Command command, uint8_t scene, uint8_t source, uint8_t first,
                                uint8_t last) {
    // Only the first channel of the range reaches the log, not last. The command's name comes from
    // its codec row.
    DebugLogA("%s: scene(%d), channel(%d)\n", row(command).name, scene, first);
    // The command is known only at run time here, so the payload goes through encodeRow with the
    // command's row instead of the compile-time encode<C::...> used by the fixed builders below.
    return query(command,
                 encodeRow(row(command), header(scene, source, first, last), CodecContext()));
}

// Setters go through submit and pass immediately on. Getters go through query and take no such
// flag.
LinkResult DeviceLink::Source_Switch_Ctrl(uint8_t sourceCode, bool immediately) {
    DebugLogA("Source_Switch_Ctrl: source(0x%x)\n", sourceCode);
    return submit(C::Source_Switch_Ctrl,
                  encode<C::Source_Switch_Ctrl>(SourceSwitch{sourceCode}, CodecContext()),
                  immediately);
}

LinkResult DeviceLink::Get_Source() {
    DebugLogA("Get_Source\n");
    return query(C::Get_Source, encode<C::Get_Source>({}, CodecContext()));
}

LinkResult DeviceLink::Main_Volume_Ctrl(float attenuation, bool immediately) {
    DebugLogA("Main_Volume_Ctrl gain:(%.1f) \n", attenuation);
    // The raw float is wrapped in units::AttenuationDb, so turning decibels into bytes is left to
    // the codec rather than done here.
    const MainVolumeSet v{units::AttenuationDb{attenuation}};
    return submit(C::Main_Volume_Ctrl, encode<C::Main_Volume_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Main_Volume() {
    DebugLogA("Get_Main_Volume\n");
    return query(C::Get_Main_Volume, encode<C::Get_Main_Volume>({}, CodecContext()));
}

LinkResult DeviceLink::Get_Subwoofer_Volume() {
    DebugLogA("Get_Subwoofer_Volume\n");
    return query(C::Get_Subwoofer_Volume, encode<C::Get_Subwoofer_Volume>({}, CodecContext()));
}

LinkResult DeviceLink::Mute_Ctrl(uint8_t mute, bool immediately) {
    return submit(C::Mute_Ctrl, encode<C::Mute_Ctrl>(MuteSet{mute}, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Mute() {
    DebugLogA("Get_Mute\n");
    return query(C::Get_Mute, encode<C::Get_Mute>({}, CodecContext()));
}

LinkResult DeviceLink::Filter_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t filter,
                                   uint8_t type, uint16_t freq, uint8_t slope, bool immediately) {
    DebugLogA(
        "Filter_Ctrl scene@(%d), source(%d), ch(%d), iFilter(%d), freq(%d), slope(%d), "
        "type(%d)\n",
        scene, source, channel, filter, freq, slope, type);
    // The FilterSet fields follow the parameter order (filter, type, freq, slope), not the order
    // the log line above prints them in.
    const FilterSet v{scene, source, channel, filter, type, freq, slope};
    return submit(C::Filter_Ctrl, encode<C::Filter_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Filter(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Filter, scene, source, first, last);
}

LinkResult DeviceLink::EQ_Ctrl(uint8_t scene, uint8_t source, uint8_t channel, uint8_t band,
                               uint16_t freq, float q, float gain, bool immediately) {
    DebugLogA("EQ_Ctrl: gain(%.2f) ,freqValue(%d) ,qValue(%f) @ band(%d) @channel(%d) @scene(%d)\n",
              gain, freq, q, band, channel, scene);
    // q and gain reach the codec as unit-typed values. How they are scaled into bytes is decided
    // there, not in this builder.
    const EqSet v{scene, source, channel, band, freq, units::Q{q}, units::GainDb{gain}};
    return submit(C::EQ_Ctrl, encode<C::EQ_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_EQ(uint8_t scene, uint8_t source, uint8_t channel, uint8_t firstBand,
                              uint8_t lastBand) {
    // Unlike the channel-range getters, this one selects one channel and a range of its bands.
    // That is why it builds an EqGet instead of going through rangeGet.
    DebugLogA("Get_EQ: scene(%d), channel(%d), band(%d to %d)\n", scene, channel, firstBand,
              lastBand);
    const EqGet v{scene, source, channel, firstBand, lastBand};
    return query(C::Get_EQ, encode<C::Get_EQ>(v, CodecContext()));
}

LinkResult DeviceLink::Delay_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                  const float* delays, bool immediately) {
    // delays must hold one value per channel of the range. Entry i belongs to channel first + i.
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("Delay_Ctrl: scene(%d), channel(%d), delay(%.3f)\n", scene, first + i, delays[i]);
    }
    // perChannel<double> widens each float without loss, so the codec receives the caller's exact
    // values.
    const DelaySet v{header(scene, source, first, last), perChannel<double>(first, last, delays)};
    return submit(C::Delay_Ctrl, encode<C::Delay_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Delay(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Delay, scene, source, first, last);
}

LinkResult DeviceLink::Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                 const float* attenuations, bool immediately) {
    DebugLogA("destch_x = %d, dest_chy = %d\n", first, last);
    // The header is filled now and the attenuation list starts empty. The loop below logs each
    // channel and appends its AttenuationDb-wrapped value in the same pass, so list entry i
    // matches channel first + i.
    TrimSet v{header(scene, source, first, last), {}};
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("Trim_Ctrl: scene(%d), channel(%d), trim(%.2f)\n", scene, first + i,
                  attenuations[i]);
        v.attenuations.push_back(units::AttenuationDb{attenuations[i]});
    }
    return submit(C::Trim_Ctrl, encode<C::Trim_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Trim(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Trim, scene, source, first, last);
}

namespace {
// Logs one byte per channel as "NAME: scene(s), channel(c), FIELD(v)".
void logBytes(const char* name, const char* field, uint8_t scene, uint8_t first, uint8_t last,
              const uint8_t* values) {
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("%s: scene(%d), channel(%d), %s(%d)\n", name, scene, first + i, field, values[i]);
    }
}
}  // namespace

LinkResult DeviceLink::Mute_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                    const uint8_t* values, bool immediately) {
    logBytes("Mute_Ch_Ctrl", "mute", scene, first, last, values);
    // The per-channel mute bytes are widened to int for the codec. values needs one entry per
    // channel of the range, as in perChannel.
    const MuteChSet v{header(scene, source, first, last), perChannel<int>(first, last, values)};
    return submit(C::Mute_Ch_Ctrl, encode<C::Mute_Ch_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Mute_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Mute_Ch, scene, source, first, last);
}

LinkResult DeviceLink::Phase_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                  const uint8_t* values, bool immediately) {
    logBytes("Phase_Ctrl", "phase", scene, first, last, values);
    const PhaseSet v{header(scene, source, first, last), perChannel<int>(first, last, values)};
    return submit(C::Phase_Ctrl, encode<C::Phase_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Phase(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Phase, scene, source, first, last);
}

LinkResult DeviceLink::Mix_Ch_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                   const uint16_t* masks, bool immediately) {
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("Mix_Ch_Ctrl: scene(%d), source(%d), output_channel(%d), input_ch(0x%x)\n", scene,
                  source, first + i, masks[i]);
    }
    // Each output channel in the range takes one 16-bit mask, logged in hex above. The masks are
    // passed as int so no bit is lost on the way to the codec.
    const MixSet v{header(scene, source, first, last), perChannel<int>(first, last, masks)};
    return submit(C::Mix_Ch_Ctrl, encode<C::Mix_Ch_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_Mix_Ch(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Mix_Ch, scene, source, first, last);
}

LinkResult DeviceLink::CH_Type_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                    const uint8_t* roles, bool immediately) {
    DebugLogA("CH_Type_Ctrl scene(%d), source(%d), ch_x(%d), ch_y(%d)\n", scene, source, first,
              last);
    for (int i = 0; i < rangeCount(first, last); ++i) {
        DebugLogA("CH_Type_Ctrl channel(%d) -> t_ch_type(0x%x)\n", first + i, roles[i]);
    }
    // Each role byte is paired with channel first + i and widened to int, in the same way as the
    // mute and phase setters.
    const RoleSet v{header(scene, source, first, last), perChannel<int>(first, last, roles)};
    return submit(C::CH_Type_Ctrl, encode<C::CH_Type_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_CH_Type(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_CH_Type, scene, source, first, last);
}

LinkResult DeviceLink::CH_Link_Ctrl(uint8_t scene, uint8_t link, uint8_t pairCount,
                                    const uint8_t* pairs, bool immediately) {
    DebugLogA("CH_Link_Ctrl scene(%d), link(%d), ch_count(%d)\n", scene, link, pairCount);
    // The link list starts empty and gets one LinkPair per pair. With pairCount 0 the command is
    // sent with no pairs.
    LinkSet v{scene, link, {}};
    for (int i = 0; i < pairCount; ++i) {
        DebugLogA("from ch(%d) to ch(%d)\n", pairs[2 * i], pairs[2 * i + 1]);
        // pairs is a flat array of 2 * pairCount bytes, and pair i sits at 2i and 2i + 1. For
        // example, pairCount 2 with {1, 2, 3, 4} yields (1 to 2) and (3 to 4).
        v.pairs.push_back(LinkPair{pairs[2 * i], pairs[2 * i + 1]});
    }
    return submit(C::CH_Link_Ctrl, encode<C::CH_Link_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_CH_Link(uint8_t scene) {
    DebugLogA("Get_CH_Link: scene(%d)\n", scene);
    return query(C::Get_CH_Link, encode<C::Get_CH_Link>(SceneArg{scene}, CodecContext()));
}

LinkResult DeviceLink::CH_Lock_Ctrl(uint8_t scene, uint8_t lock, bool immediately) {
    return submit(C::CH_Lock_Ctrl, encode<C::CH_Lock_Ctrl>(LockSet{scene, lock}, CodecContext()),
                  immediately);
}

LinkResult DeviceLink::Get_CH_Lock(uint8_t scene) {
    DebugLogA("Get_CH_Lock: scene(%d)\n", scene);
    return query(C::Get_CH_Lock, encode<C::Get_CH_Lock>(SceneArg{scene}, CodecContext()));
}

LinkResult DeviceLink::PEQ_Reset_Ctrl(uint8_t scene, uint8_t source, uint8_t channelCount,
                                      const uint8_t* channels, bool immediately) {
    std::string line;
    // This command takes an explicit list of channelCount channel numbers rather than a
    // first-to-last range. The channels are copied in the caller's order, duplicates included.
    EqResetSet v{scene, source, {}};
    for (int i = 0; i < channelCount; ++i) {
        // The log text is built here and printed once after the loop. For channels {3, 5} it reads
        // "ch(3), ch(5), ", trailing separator included.
        line += "ch(" + std::to_string(channels[i]) + "), ";
        v.channels.push_back(channels[i]);
    }
    DebugLogA("PEQ_Reset_Ctrl: scene(%d), ch_count(%d), %s\n", scene, channelCount, line.c_str());
    return submit(C::PEQ_Reset_Ctrl, encode<C::PEQ_Reset_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::PEQ_Bypass_Ctrl(uint8_t scene, uint8_t source, uint8_t first, uint8_t last,
                                       const uint8_t* values, bool immediately) {
    logBytes("PEQ_Bypass_Ctrl", "bypass", scene, first, last, values);
    const BypassSet v{header(scene, source, first, last), perChannel<int>(first, last, values)};
    return submit(C::PEQ_Bypass_Ctrl, encode<C::PEQ_Bypass_Ctrl>(v, CodecContext()), immediately);
}

LinkResult DeviceLink::Get_PEQ_Bypass(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_PEQ_Bypass, scene, source, first, last);
}

LinkResult DeviceLink::Input_Mix_Trim_Ctrl(uint8_t scene, uint8_t source, uint8_t input,
                                           uint8_t firstOut, uint8_t lastOut, const int* trims,
                                           bool immediately) {
    std::string line;
    // trims holds one signed value per output channel from firstOut to lastOut. Entry i belongs to
    // output firstOut + i.
    for (int i = 0; i < rangeCount(firstOut, lastOut); ++i) {
        line +=
            "out_ch(" + std::to_string(firstOut + i) + ")=trim(" + std::to_string(trims[i]) + "), ";
    }
    DebugLogA(
        "Input_Mix_Trim_Ctrl: scene(%d), source(%d), in_channel(%d),out_channel(%d to "
        "%d), %s\n",
        scene, source, input, firstOut, lastOut, line.c_str());
    // The header names one input channel plus a range of outputs, so it is an InputTrimHeader
    // rather than a RangeHeader. For the same reason, the matching getter cannot use rangeGet.
    const InputTrimSet v{InputTrimHeader{scene, source, input, firstOut, lastOut},
                         perChannel<int>(firstOut, lastOut, trims)};
    return submit(C::Input_Mix_Trim_Ctrl, encode<C::Input_Mix_Trim_Ctrl>(v, CodecContext()),
                  immediately);
}

LinkResult DeviceLink::Get_Input_Mix_CH_Trim(uint8_t scene, uint8_t source, uint8_t input,
                                             uint8_t firstOut, uint8_t lastOut) {
    DebugLogA("Get_Input_Mix_CH_Trim: scene(%d), source(%d), in_channel(%d)\n", scene, source,
              input);
    // The getter sends the same five-field header as the setter, with no trim values.
    const InputTrimHeader v{scene, source, input, firstOut, lastOut};
    return query(C::Get_Input_Mix_CH_Trim, encode<C::Get_Input_Mix_CH_Trim>(v, CodecContext()));
}

LinkResult DeviceLink::Get_Ch_Solo(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
    return rangeGet(C::Get_Ch_Solo, scene, source, first, last);
}

LinkResult DeviceLink::Get_Speaker_Config() {
    DebugLogA("Get_Speaker_Config\n");
    return query(C::Get_Speaker_Config, encode<C::Get_Speaker_Config>({}, CodecContext()));
}

LinkResult DeviceLink::Amp_Mute_Ctrl(uint8_t tMute, bool immediately) {
    DebugLogA("Amp_Mute_Ctrl t_mute(%d)\n", tMute);
    return submit(C::Amp_Mute_Ctrl, encode<C::Amp_Mute_Ctrl>(AmpMuteSet{tMute}, CodecContext()),
                  immediately);
}

LinkResult DeviceLink::Get_Amp_Mute() {
    DebugLogA("Get_Amp_Mute\n");
    return query(C::Get_Amp_Mute, encode<C::Get_Amp_Mute>({}, CodecContext()));
}

namespace {
void logMemory(uint32_t address, uint32_t data) {
    DebugLogA("Get_MemData: addr(0x%08x), data(0x%08x)\n", address, data);
    // Prints the address as four bytes from least to most significant. For example, 0x12345678
    // logs as 78, 56, 34, 12. The top byte needs no mask because address is 32-bit unsigned.
    DebugLogA("addr %02x, %02x, %02x, %02x\n", address & 0xFF, (address >> 8) & 0xFF,
              (address >> 16) & 0xFF, address >> 24);
    DebugLogA("data %02x, %02x, %02x, %02x\n", data & 0xFF, (data >> 8) & 0xFF, (data >> 16) & 0xFF,
              data >> 24);
}
}  // namespace

LinkResult DeviceLink::Set_MemData(uint32_t address, uint32_t data, bool immediately) {
    logMemory(address, data);
    return submit(C::Set_MemData, encode<C::Set_MemData>(MemoryWord{address, data}, CodecContext()),
                  immediately);
}

LinkResult DeviceLink::Get_MemData(uint32_t address) {
    // A read sends the same MemoryWord as a write, with 0 in the data field. The log line
    // therefore shows data 0 for every request.
    logMemory(address, 0);
    return query(C::Get_MemData, encode<C::Get_MemData>(MemoryWord{address, 0}, CodecContext()));
}

LinkResult DeviceLink::Cross_Source_Mix_Ctrl(uint8_t scene, uint8_t source, uint8_t ch,
                                             uint8_t viceSource, uint8_t viceCh, uint8_t viceGain,
                                             bool immediately) {
    DebugLogA(
        "Cross_Source_Mix_Ctrl: scene(0x%x), source(0x%x), ch(0x%x), vice_source(0x%x), "
        "vice_ch(0x%x), vice_gain(0x%x)\n",
        scene, source, ch, viceSource, viceCh, viceGain);
    // All six bytes go to the codec as given. The log above prints them in hex, including
    // viceGain.
    const CrossMixSet v{scene, source, ch, viceSource, viceCh, viceGain};
    return submit(C::Cross_Source_Mix_Ctrl, encode<C::Cross_Source_Mix_Ctrl>(v, CodecContext()),
                  immediately);
}

LinkResult DeviceLink::Get_Mix_Source2(uint8_t scene, uint8_t source, uint8_t ch) {
    DebugLogA("Get_Mix_Source2: scene(%d), source(%d), ch(%d)\n", scene, source, ch);
    // The request selects one channel by scene and source, and the reply is expected to report the
    // mix settings that Cross_Source_Mix_Ctrl sets.
    const CrossMixGet v{scene, source, ch};
    return query(C::Get_Mix_Source2, encode<C::Get_Mix_Source2>(v, CodecContext()));
}

}  // namespace norvane
