// The virtual amplifier's handlers of the mixer: input masks per output, mixer levels per
// input and output, and the cross-source mix.
#include <algorithm>

#include "emu/Handlers.h"

namespace norvane::emu {

using namespace proto;
using C = Command;

void getMix(Device& d, const Request& r, Answers& out) {
    const auto h = decode<C::Get_Mix_Ch>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    // A missing payload, an unknown scene or a source outside 0..kSources-1 is answered with
    // ACK_NOT_READY.
    if (!scene || !validSource(h->source)) return out.push_back(notReady(r));
    // A range that runs past the last channel is shortened rather than refused. Asking for 2
    // through 20 reports 2 through kChannels - 1, and the report carries the shortened end.
    const int last = std::min(h->last, kChannels - 1);
    MixReport rep{ReportRange{h->scene, h->source, h->first, last}, {}};
    // One mask per output channel is read from this source's row, in order from first to the
    // clamped last.
    for (int c = h->first; c <= last; ++c) rep.masks.push_back(scene->mix[h->source][c]);
    out.push_back(report<C::Get_Mix_Ch>(rep, emuContext()));
}

void setMix(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Mix_Ch_Ctrl>(r, emuContext());
    SceneWire* scene = v ? sceneOf(d.state, v->range.scene) : nullptr;
    // Unlike getMix, a range that ends past the last channel is refused outright instead of being
    // shortened.
    const bool ok = scene && validSource(v->range.source) && v->range.last < kChannels;
    if (ok) {
        for (int c = v->range.first; c <= v->range.last; ++c) {
            // Masks are numbered from the start of the range, so with first 3 the mask at index 0
            // goes to channel 3.
            scene->mix[v->range.source][c] = static_cast<uint16_t>(v->masks[c - v->range.first]);
        }
    }
    acknowledge(r, ok, out);
}

void getInputTrim(Device& d, const Request& r, Answers& out) {
    const auto h = decode<C::Get_Input_Mix_CH_Trim>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    // Scene, source and input slot are all checked before any byte is read.
    if (!scene || !validSource(h->source) || h->input >= kInputSlots) {
        return out.push_back(notReady(r));
    }
    const int lastOut = std::min(h->lastOut, kChannels - 1);
    InputTrimReport rep{h->scene, h->source, h->input, h->firstOut, lastOut, {}};
    // The trims follow the output range after its end has been shortened to the last channel, as
    // in getMix.
    for (int c = h->firstOut; c <= lastOut; ++c) {
        // The byte as stored; the host reads it as a signed level.
        rep.trims.push_back(static_cast<int8_t>(scene->inputTrim[h->source][h->input][c]));
    }
    out.push_back(report<C::Get_Input_Mix_CH_Trim>(rep));
}

void setInputTrim(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Input_Mix_Trim_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->head.scene) : nullptr;
    const bool ok = scene && validSource(v->head.source) && v->head.input < kInputSlots &&
                    v->head.lastOut < kChannels;
    if (ok) {
        // Levels are stored as raw bytes, so a level of -10 is kept as 246 and read back as -10 by
        // getInputTrim.
        for (int c = v->head.firstOut; c <= v->head.lastOut; ++c) {
            scene->inputTrim[v->head.source][v->head.input][c] =
                static_cast<uint8_t>(v->levels[c - v->head.firstOut]);
        }
    }
    acknowledge(r, ok, out);
}

void getCrossMix(Device& d, const Request& r, Answers& out) {
    const auto h = decode<C::Get_Mix_Source2>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    // Unlike the trim handlers, this one also checks that the cross-mix slot is not negative.
    if (!scene || !validSource(h->source) || h->ch < 0 || h->ch >= kInputSlots) {
        return out.push_back(notReady(r));
    }
    const CrossMixWire& x = scene->cross[h->source][h->ch];
    out.push_back(report<C::Get_Mix_Source2>(
        CrossMixReport{h->scene, h->source, h->ch, x.viceSource, x.viceCh, x.viceGain}));
}

void setCrossMix(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Cross_Source_Mix_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    const bool ok = scene && validSource(v->source) && v->ch >= 0 && v->ch < kInputSlots;
    if (ok) {
        // Only the slot itself is checked. The vice source, channel and gain are narrowed to bytes
        // and stored as given.
        scene->cross[v->source][v->ch] = {static_cast<uint8_t>(v->viceSource),
                                          static_cast<uint8_t>(v->viceCh),
                                          static_cast<uint8_t>(v->viceGain)};
    }
    acknowledge(r, ok, out);
}

}  // namespace norvane::emu
