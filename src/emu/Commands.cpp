// The virtual amplifier's answer to each command: how a setter changes the settings and what a
// getter reports. Every index and length in a command is checked: a command that names a
// scene, channel, band, source or input the amplifier does not have is refused with
// ACK_NOT_READY and changes nothing.
#include <algorithm>

#include "device/protocol/Protocol.h"
#include "emu/VirtualAmplifier.h"

namespace norvane::emu {

using namespace proto;

namespace {

// Bytes of a payload; reading past the end gives 0 and marks the read short.
class Bytes {
public:
    // Holds a reference to the payload vector, so a Bytes must not outlive the command it reads;
    // each handler builds its own.
    explicit Bytes(const std::vector<uint8_t>& b) : mB(b) {}
    // Once a read falls past the end, mShort stays set, so one isShort() check after several reads
    // covers all of them.
    uint8_t at(size_t i) {
        if (i < mB.size()) return mB[i];
        mShort = true;
        return 0;
    }
    // Big-endian: bytes 0x12 0x34 give 0x1234. A missing byte reads as 0 and marks the read short.
    uint16_t u16(size_t i) { return static_cast<uint16_t>(at(i) << 8 | at(i + 1)); }
    // Little-endian, unlike u16: bytes 0x78 0x56 0x34 0x12 give 0x12345678.
    uint32_t u32le(size_t i) {
        return static_cast<uint32_t>(at(i)) | static_cast<uint32_t>(at(i + 1)) << 8 |
               static_cast<uint32_t>(at(i + 2)) << 16 | static_cast<uint32_t>(at(i + 3)) << 24;
    }
    size_t size() const { return mB.size(); }
    bool isShort() const { return mShort; }

private:
    const std::vector<uint8_t>& mB;
    bool mShort = false;
};

// High byte first, the same order u16 reads, so a value set and then read back travels as the same
// two bytes.
void put16(std::vector<uint8_t>& d, unsigned v) {
    d.push_back(static_cast<uint8_t>(v >> 8));
    d.push_back(static_cast<uint8_t>(v));
}
void put32le(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Number of value groups of `groupSize` bytes that fit after a header of `header` bytes.
int groupsThatFit(size_t header, size_t groupSize) {
    // Rounded down, so a partial group is never counted. The header must not be larger than
    // kMaxPayload.
    return static_cast<int>((kMaxPayload - header) / groupSize);
}

// An acknowledgement carries a one-byte payload, the status alone.
Packet ack(uint8_t cls, uint8_t sub, uint8_t status) {
    return {cls, sub, OP_ACK, {status}};
}

bool validChannel(int c) {
    return c >= 0 && c < kChannels;
}
bool validSource(int s) {
    return s >= 0 && s < kSources;
}

}  // namespace

// While the identity is a loader, every command other than the handshake gets no answer at all.
// Otherwise the command class picks the handler, and unknown classes are silently ignored.
void VirtualAmplifier::handle(const ReceivedCommand& cmd, std::vector<Packet>& answers) {
    if (mIdentity.loader) {
        // The loader knows only the handshake.
        if (cmd.cls == CMD_MCU && cmd.sub == mcu::HANDSHAKE) {
            // The first byte is kLoaderMark, where the handshake of handleMcu sends 0x01.
            answers.push_back({CMD_MCU, mcu::HANDSHAKE, OP_UPDATE, {kLoaderMark, 0, 0, 0}});
        }
        return;
    }
    switch (cmd.cls) {
        case CMD_DSP:
            handleDsp(cmd, answers);
            break;
        case CMD_FLASH:
            handleFlash(cmd, answers);
            break;
        case CMD_MCU:
            handleMcu(cmd, answers);
            break;
        default:
            break;
    }
}

// A get is answered either by the report handleDspGet pushed or, when it returns false, by
// ACK_NOT_READY. A set always gets exactly one ack whose status says whether it was applied. Any
// other op gets no answer.
void VirtualAmplifier::handleDsp(const ReceivedCommand& cmd, std::vector<Packet>& answers) {
    if (cmd.op == OP_GET) {
        if (!handleDspGet(cmd, answers)) answers.push_back(ack(CMD_DSP, cmd.sub, ACK_NOT_READY));
    } else if (cmd.op == OP_SET) {
        const bool done = handleDspSet(cmd);
        answers.push_back(ack(CMD_DSP, cmd.sub, done ? ACK_READY : ACK_NOT_READY));
    }
}

// Returns true only after pushing one answer. False means nothing was pushed, and the caller sends
// the refusal.
bool VirtualAmplifier::handleDspGet(const ReceivedCommand& cmd, std::vector<Packet>& answers) {
    Bytes in(cmd.payload);
    std::vector<uint8_t> d;
    // d is moved into the packet, so each case returns immediately after calling answer.
    auto answer = [&] {
        answers.push_back({CMD_DSP, cmd.sub, OP_UPDATE, std::move(d)});
        return true;
    };
    // Range requests: scene, source, first channel, last channel.
    const uint8_t sceneNo = in.at(0), source = in.at(1);
    // The scenes array holds kScenes + 1 entries, so 0 (the live settings) through kScenes are
    // valid. A short payload reads scene 0.
    SceneWire* scene = sceneNo <= kScenes ? &mState.scenes[sceneNo] : nullptr;
    // last is clamped to the final channel, then to the groups one answer holds. first is echoed
    // unchanged, and when it exceeds last the loop writes no values. Example: with eight channels,
    // first 2 and last 200 answer channels 2 to 7, unless fewer groups fit. The header sent back
    // carries the clamped last.
    auto rangeHeader = [&](size_t groupSize, int& first, int& last) {
        first = in.at(2);
        last = std::min<int>(in.at(3), kChannels - 1);
        if (last >= first) last = std::min(last, first + groupsThatFit(4, groupSize) - 1);
        d = {sceneNo, source, static_cast<uint8_t>(first), static_cast<uint8_t>(last)};
    };
    int first = 0, last = -1;

    // These values belong to the amplifier as a whole and are answered even when the scene byte is
    // out of range.
    switch (cmd.sub) {
        case dsp::SOURCE:
            d = {mState.sourceCode};
            return answer();
        case dsp::MAIN_VOLUME:
            d = {static_cast<uint8_t>(mState.mainLevel)};
            return answer();
        case dsp::SUB_VOLUME:
            d = {static_cast<uint8_t>(mState.subVolume)};
            return answer();
        case dsp::MUTE:
            d = {mState.mute};
            return answer();
        case dsp::AMP_MUTE:
            d = {mState.ampMute};
            return answer();
        case dsp::SPEAKER_CONFIG:
            d = {mState.speakerConfig};
            return answer();
        case dsp::MEM_DATA: {
            // Only non-zero words are stored, so an address never written reads as 0. The answer
            // echoes the address before the value.
            const uint32_t address = in.u32le(0);
            const auto it = mState.memory.find(address);
            put32le(d, address);
            put32le(d, it == mState.memory.end() ? 0 : it->second);
            return answer();
        }
        default:
            break;
    }
    // Every getter below needs a valid scene; without one the caller sends ACK_NOT_READY.
    if (!scene) return false;

    switch (cmd.sub) {
        case dsp::FILTER:
            // Eight bytes per channel: high-pass type, frequency (two bytes, high first) and
            // slope, then the same for the low-pass.
            rangeHeader(8, first, last);
            for (int c = first; c <= last; ++c) {
                const ChannelWire& ch = scene->ch[c];
                d.push_back(ch.hp.type);
                put16(d, ch.hp.freq);
                d.push_back(ch.hp.slope);
                d.push_back(ch.lp.type);
                put16(d, ch.lp.freq);
                d.push_back(ch.lp.slope);
            }
            return answer();
        case dsp::EQ: {
            const uint8_t channel = in.at(2), firstBand = in.at(3);
            if (!validChannel(channel)) return false;
            // Bands are clamped like a channel range: first to kBands - 1, then to the six-byte
            // groups that fit after the five-byte header.
            int lastBand = std::min<int>(in.at(4), kBands - 1);
            if (lastBand >= firstBand) {
                lastBand = std::min(lastBand, firstBand + groupsThatFit(5, 6) - 1);
            }
            d = {sceneNo, source, channel, firstBand, static_cast<uint8_t>(lastBand)};
            for (int b = firstBand; b <= lastBand; ++b) {
                const EqWire& e = scene->ch[channel].eq[b];
                put16(d, e.freq);
                // Each band is six bytes: frequency (two bytes), Q whole part, Q hundredths, gain
                // whole part and gain tenths.
                d.insert(d.end(), {e.qWhole, e.qHundredths, e.gainWhole, e.gainTenths});
            }
            return answer();
        }
        case dsp::DELAY:
            rangeHeader(3, first, last);
            for (int c = first; c <= last; ++c) {
                d.push_back(scene->ch[c].delayMs);
                // Three bytes per channel: milliseconds, then microseconds high byte first.
                put16(d, scene->ch[c].delayUs);
            }
            return answer();
        case dsp::TRIM:
        case dsp::MUTE_CH:
        case dsp::PHASE:
        case dsp::CH_TYPE:
        case dsp::PEQ_BYPASS:
        case dsp::CH_SOLO:
            // Six one-byte getters share one range and loop. The inner switch picks the field, and
            // its default can only be CH_SOLO.
            rangeHeader(1, first, last);
            for (int c = first; c <= last; ++c) {
                const ChannelWire& ch = scene->ch[c];
                switch (cmd.sub) {
                    case dsp::TRIM:
                        // The signed gain is sent as its two's complement byte, so -6 dB goes out
                        // as 0xFA.
                        d.push_back(static_cast<uint8_t>(ch.gain));
                        break;
                    case dsp::MUTE_CH:
                        d.push_back(ch.mute);
                        break;
                    case dsp::PHASE:
                        d.push_back(ch.phase);
                        break;
                    case dsp::CH_TYPE:
                        d.push_back(ch.role);
                        break;
                    case dsp::PEQ_BYPASS:
                        d.push_back(ch.bypass);
                        break;
                    default:
                        d.push_back(ch.solo);
                        break;
                }
            }
            return answer();
        case dsp::MIX_CH:
            // The source indexes the mix table, so it is checked here. Only the low byte of each
            // 16-bit mask is sent.
            if (!validSource(source)) return false;
            rangeHeader(1, first, last);
            for (int c = first; c <= last; ++c) {
                d.push_back(static_cast<uint8_t>(scene->mix[source][c]));
            }
            return answer();
        case dsp::CH_LINK:
            d = {sceneNo, scene->link};
            // All three link bytes are sent, whatever number of pairs was last set.
            d.insert(d.end(), scene->linkBytes.begin(), scene->linkBytes.end());
            return answer();
        case dsp::CH_LOCK:
            d = {sceneNo, scene->lock};
            return answer();
        case dsp::INPUT_MIX_TRIM: {
            const uint8_t input = in.at(2), firstOut = in.at(3);
            if (!validSource(source) || input >= kInputSlots) return false;
            // The last output is clamped to the final channel. A first output beyond it yields a
            // header with no values.
            const int lastOut = std::min<int>(in.at(4), kChannels - 1);
            d = {sceneNo, source, input, firstOut, static_cast<uint8_t>(lastOut)};
            for (int c = firstOut; c <= lastOut; ++c) {
                d.push_back(scene->inputTrim[source][input][c]);
            }
            return answer();
        }
        case dsp::CROSS_SOURCE_MIX: {
            const uint8_t input = in.at(2);
            if (!validSource(source) || input >= kInputSlots) return false;
            const CrossMixWire& x = scene->cross[source][input];
            // The answer echoes scene, source and input, followed by the vice source, channel and
            // gain bytes.
            d = {sceneNo, source, input, x.viceSource, x.viceCh, x.viceGain};
            return answer();
        }
        default:
            return false;
    }
}

// Returns whether the setting was applied. The first switch handles settings with no scene header;
// the rest start with scene and source bytes.
bool VirtualAmplifier::handleDspSet(const ReceivedCommand& cmd) {
    Bytes in(cmd.payload);
    switch (cmd.sub) {
        case dsp::SOURCE: {
            const uint8_t code = in.at(0);
            if (code < kSourceCodeBase || code >= kSourceCodeBase + kSources) return false;
            mState.sourceCode = code;
            return true;
        }
        case dsp::MAIN_VOLUME: {
            // The byte is a signed attenuation, and the level is 6 minus it, clamped to -60..6.
            // Attenuation 20 gives -14, the factory level; attenuation -10 would give 16 and is
            // clamped to 6.
            const int attenuation = static_cast<int8_t>(in.at(0));
            mState.mainLevel = static_cast<int8_t>(std::clamp(6 - attenuation, -60, 6));
            return !in.isShort();
        }
        case dsp::MUTE:
            mState.mute = in.at(0) ? 1 : 0;
            return !in.isShort();
        case dsp::AMP_MUTE:
            mState.ampMute = in.at(0) ? 1 : 0;
            return !in.isShort();
        case dsp::MEM_DATA: {
            // Both words are read before the single short check, so a partial write is refused
            // whole.
            const uint32_t address = in.u32le(0), value = in.u32le(4);
            if (in.isShort()) return false;
            // A zero value erases the word, so the map holds only non-zero words and writing 0
            // succeeds even when the map is full.
            if (value == 0) {
                mState.memory.erase(address);  // reads as 0 without taking a place
                return true;
            }
            // A new address is refused once kMemoryWords are held; an address already present may
            // still be overwritten.
            if (mState.memory.size() >= kMemoryWords && !mState.memory.contains(address)) {
                return false;
            }
            mState.memory[address] = value;
            return true;
        }
        default:
            break;
    }

    // The shared header of scene-based setters. A scene number above kScenes is refused before any
    // change.
    const uint8_t sceneNo = in.at(0), source = in.at(1);
    if (sceneNo > kScenes) return false;
    SceneWire& scene = mState.scenes[sceneNo];

    // Range setters: header, then one value group per channel.
    auto forRange = [&](size_t groupSize, auto&& apply) {
        // Both the range and the payload length are checked before any channel is written, so a
        // refused range changes nothing. Channel c's group starts at byte 4 + groupSize·(c −
        // first). Example: a delay for channels 1 to 3 needs 4 + 3·3 = 13 bytes, and channel 2's
        // group starts at byte 7. An empty range needs no values and succeeds.
        const int first = in.at(2), last = in.at(3);
        if (last >= kChannels || (last >= first && first >= kChannels)) return false;
        if (last >= first && in.size() < 4 + groupSize * static_cast<size_t>(last - first + 1)) {
            return false;
        }
        for (int c = first; c <= last; ++c) {
            apply(scene.ch[c], 4 + groupSize * static_cast<size_t>(c - first));
        }
        return true;
    };

    switch (cmd.sub) {
        case dsp::FILTER: {
            const uint8_t channel = in.at(2), filter = in.at(3);
            // Eight bytes are needed: the four header bytes, then type, two frequency bytes and
            // slope. Filter 1 is the low-pass and filter 2 the high-pass.
            if (!validChannel(channel) || (filter != 1 && filter != 2) || in.size() < 8) {
                return false;
            }
            FilterWire& f = filter == 1 ? scene.ch[channel].lp : scene.ch[channel].hp;
            f = {in.at(4), in.u16(5), in.at(7)};
            return true;
        }
        case dsp::EQ: {
            const uint8_t channel = in.at(2), band = in.at(3);
            // Ten bytes are needed: header, two frequency bytes, Q whole part, Q tenths digit,
            // gain whole part and gain tenths. A tenths digit of 7 is stored as 70 hundredths.
            if (!validChannel(channel) || band >= kBands || in.size() < 10) return false;
            EqWire& e = scene.ch[channel].eq[band];
            // The amplifier keeps Q to hundredths; the tool sends the tenths digit.
            e = {in.u16(4), in.at(6), static_cast<uint8_t>(in.at(7) * 10), in.at(8), in.at(9)};
            return true;
        }
        case dsp::DELAY:
            return forRange(3, [&](ChannelWire& ch, size_t i) {
                ch.delayMs = in.at(i);
                ch.delayUs = in.u16(i + 1);
            });
        case dsp::TRIM:
            // The tool sends the attenuation; the amplifier keeps and reports the gain.
            return forRange(1, [&](ChannelWire& ch, size_t i) {
                // The byte is read as signed and negated: 0x06 stores -6 and 0xFA stores 6.
                ch.gain = static_cast<int8_t>(-static_cast<int8_t>(in.at(i)));
            });
        case dsp::MUTE_CH:
            return forRange(1, [&](ChannelWire& ch, size_t i) { ch.mute = in.at(i); });
        case dsp::PHASE:
            return forRange(1, [&](ChannelWire& ch, size_t i) { ch.phase = in.at(i); });
        case dsp::CH_TYPE:
            return forRange(1, [&](ChannelWire& ch, size_t i) { ch.role = in.at(i); });
        case dsp::PEQ_BYPASS:
            return forRange(1, [&](ChannelWire& ch, size_t i) { ch.bypass = in.at(i); });
        case dsp::MIX_CH: {
            if (!validSource(source)) return false;
            const int first = in.at(2), last = in.at(3);
            if (last >= kChannels ||
                in.size() < 4 + static_cast<size_t>(std::max(0, last - first + 1))) {
                return false;
            }
            for (int c = first; c <= last; ++c) scene.mix[source][c] = in.at(4 + c - first);
            return true;
        }
        case dsp::CH_LINK: {
            const uint8_t pairs = in.at(2);
            // Byte 1 is the link flag and byte 2 the pair count, followed by two bytes per pair
            // that are checked against the payload length.
            if (in.size() < 3 + 2u * pairs) return false;
            scene.link = in.at(1) ? 1 : 0;
            scene.linkBytes.fill(0);
            // Each pair packs its from and to channel, low four bits each, into one byte: 2 and 3
            // give 0x23. Pairs beyond the three slots are length-checked but not stored, and slots
            // no pair fills stay 0 from the fill above.
            for (int p = 0; p < pairs && p < static_cast<int>(scene.linkBytes.size()); ++p) {
                scene.linkBytes[p] = static_cast<uint8_t>((in.at(3 + 2 * p) & 0x0F) << 4 |
                                                          (in.at(4 + 2 * p) & 0x0F));
            }
            return true;
        }
        case dsp::CH_LOCK:
            if (in.size() < 2) return false;
            scene.lock = in.at(1) ? 1 : 0;
            return true;
        case dsp::PEQ_RESET: {
            const uint8_t count = in.at(2);
            // Byte 2 is the channel count, followed by one channel number each. Invalid channels
            // are skipped, and the reset still succeeds.
            if (in.size() < 3u + count) return false;
            const SceneWire factory = factoryScene();
            for (int i = 0; i < count; ++i) {
                const uint8_t c = in.at(3 + i);
                if (validChannel(c)) scene.ch[c].eq = factory.ch[c].eq;
            }
            return true;
        }
        case dsp::INPUT_MIX_TRIM: {
            const uint8_t input = in.at(2), firstOut = in.at(3), lastOut = in.at(4);
            if (!validSource(source) || input >= kInputSlots || lastOut >= kChannels ||
                in.size() < 5u + std::max(0, lastOut - firstOut + 1)) {
                return false;
            }
            for (int c = firstOut; c <= lastOut; ++c) {
                scene.inputTrim[source][input][c] = in.at(5 + c - firstOut);
            }
            return true;
        }
        case dsp::CROSS_SOURCE_MIX: {
            const uint8_t input = in.at(2);
            if (!validSource(source) || input >= kInputSlots || in.size() < 6) return false;
            // Three bytes after the header: vice source, vice channel and vice gain, stored as
            // they arrive.
            scene.cross[source][input] = {in.at(3), in.at(4), in.at(5)};
            return true;
        }
        default:
            return false;
    }
}

void VirtualAmplifier::handleFlash(const ReceivedCommand& cmd, std::vector<Packet>& answers) {
    Bytes in(cmd.payload);
    const uint8_t sceneNo = in.at(0);
    // Only stored scenes 1..kScenes are valid here. names has no entry for the live scene, so it
    // is indexed by sceneNo − 1.
    const bool stored = sceneNo >= 1 && sceneNo <= kScenes;
    // Unlike ack, this two-byte answer echoes the scene number after the status.
    auto sceneAck = [&](bool ok) {
        answers.push_back({CMD_FLASH, cmd.sub, OP_ACK, {ok ? ACK_READY : ACK_NOT_READY, sceneNo}});
    };
    if (cmd.op == OP_GET) {
        switch (cmd.sub) {
            case flash::SCENE_NAME: {
                if (!stored) {
                    answers.push_back(ack(CMD_FLASH, cmd.sub, ACK_NOT_READY));
                    return;
                }
                std::vector<uint8_t> d{sceneNo};
                d.insert(d.end(), std::begin(mState.names[sceneNo - 1]),
                         std::end(mState.names[sceneNo - 1]));
                answers.push_back({CMD_FLASH, cmd.sub, OP_UPDATE, std::move(d)});
                return;
            }
            case flash::SCENE_ID:
                answers.push_back({CMD_FLASH, cmd.sub, OP_UPDATE, {mState.currentScene}});
                return;
            case flash::SCENE_VALID:
                // Bit n − 1 marks scene n, sent high byte first. Scenes 1 and 3 give 0x0005, sent
                // as bytes 0x00 0x05.
                answers.push_back({CMD_FLASH,
                                   cmd.sub,
                                   OP_UPDATE,
                                   {static_cast<uint8_t>(mState.validMask >> 8),
                                    static_cast<uint8_t>(mState.validMask)}});
                return;
            default:
                answers.push_back(ack(CMD_FLASH, cmd.sub, ACK_NOT_READY));
                return;
        }
    }
    // Ops other than get and set get no answer.
    if (cmd.op != OP_SET) return;
    switch (cmd.sub) {
        case flash::SAVE_SCENE:
            if (stored) {
                // Byte 1 set: the scene's own settings were just written with its scene
                // number (a whole profile being stored) and are kept; otherwise the live
                // settings are saved into it.
                if (in.at(1) == 0) mState.scenes[sceneNo] = mState.scenes[0];
                // Scene 10 sets bit 9, mask 0x0200.
                mState.validMask |= static_cast<uint16_t>(1u << (sceneNo - 1));
                mState.currentScene = sceneNo;
            }
            sceneAck(stored);
            return;
        case flash::READ_SCENE: {
            const uint8_t to = in.at(1);
            // Target 0 loads the scene into the live settings and makes it current. Target 255 is
            // acknowledged without any change; other targets are refused.
            const bool ok = stored && (to == 0 || to == 255);
            if (ok && to == 0) {
                mState.scenes[0] = mState.scenes[sceneNo];
                mState.currentScene = sceneNo;
            }
            sceneAck(ok);
            return;
        }
        case flash::DELETE_SCENE:
            if (stored) {
                // Clears the valid bit, restores the factory settings and the erased name, and
                // drops the current scene to 0 if it was this one.
                mState.validMask &= static_cast<uint16_t>(~(1u << (sceneNo - 1)));
                mState.scenes[sceneNo] = factoryScene();
                eraseName(mState.names[sceneNo - 1]);
                if (mState.currentScene == sceneNo) mState.currentScene = 0;
            }
            sceneAck(stored);
            return;
        case flash::SCENE_NAME: {
            const uint8_t len = in.at(1);
            // The declared length must fit in the payload. The name is zero-filled first, then at
            // most kNameBytes bytes are copied, so longer names are truncated and shorter ones
            // padded with 0 rather than 0xFF.
            const bool ok = stored && in.size() >= 2u + len;
            if (ok) {
                uint8_t(&name)[kNameBytes] = mState.names[sceneNo - 1];
                std::fill(std::begin(name), std::end(name), 0);
                for (int i = 0; i < std::min<int>(len, kNameBytes); ++i) name[i] = in.at(2 + i);
            }
            sceneAck(ok);
            return;
        }
        default:
            answers.push_back(ack(CMD_FLASH, cmd.sub, ACK_NOT_READY));
            return;
    }
}

void VirtualAmplifier::handleMcu(const ReceivedCommand& cmd, std::vector<Packet>& answers) {
    switch (cmd.sub) {
        case mcu::HANDSHAKE:
            answers.push_back({CMD_MCU,
                               mcu::HANDSHAKE,
                               OP_UPDATE,
                               {0x01, static_cast<uint8_t>(mIdentity.model),
                                static_cast<uint8_t>(mIdentity.masterVersion),
                                static_cast<uint8_t>(mIdentity.slaveVersion)}});
            return;
        case mcu::PC_CONNECT:
            // Answered only when mAnswerPcConnect is set; otherwise the command gets no answer.
            if (mAnswerPcConnect) answers.push_back(ack(CMD_MCU, cmd.sub, ACK_READY));
            return;
        case mcu::FACTORY_DEFAULT: {
            AmpState fresh = factoryState();
            // Everything returns to factory settings except the DSP memory words, which are moved
            // into the fresh state and survive the reset.
            fresh.memory = std::move(mState.memory);
            mState = std::move(fresh);
            answers.push_back(ack(CMD_MCU, cmd.sub, ACK_READY));
            return;
        }
        default:
            answers.push_back(ack(CMD_MCU, cmd.sub, ACK_NOT_READY));
            return;
    }
}

}  // namespace norvane::emu
