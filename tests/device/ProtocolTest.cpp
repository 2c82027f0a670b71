/*
 * Checks how device commands and answers are framed on the wire. It covers the zero-padded 65-byte
 * command report with its length and checksum bytes, and the byte-at-a-time packet parser that
 * picks packets out of a noisy stream. It also checks the rule that decides whether two setter
 * payloads address the same setting. Each parser case is fed through one fresh parser, and the
 * completed bodies are compared in order.
 */
#include <gtest/gtest.h>

#include "device/protocol/Frame.h"
#include "device/protocol/PacketParser.h"
#include "device/protocol/SettingKey.h"
#include "support/Recorders.h"

namespace norvane {
namespace {

using proto::PacketParser;
using test::hex;

// Expected layout: report byte 00, then AA 55, length 3 (class, sub and op with no payload) and 01
// 02 66. The checksum is 0x100 - (3+1+2+0x66) = 0x100 - 0x6C = 0x94.
TEST(CommandReport, MainVolumeQueryIsTheDocumentedReport) {
    const auto r = proto::buildCommandReport(1, 2, proto::OP_GET, {});
    std::vector<uint8_t> expected = hex("00 aa 55 03 01 02 66 94");
    expected.resize(65, 0);
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.end()), expected);
}

// Index 3 is the length, 4 to 6 hold class, sub and op, 7 to 16 hold the ten payload bytes, and 17
// holds the checksum. The length is 3 + 10 = 13, and the checksum plus the sum of bytes 3 to 16
// must be 0 modulo 256.
TEST(CommandReport, ChecksumNegatesTheSumFromLengthToLastPayloadByte) {
    const std::vector<uint8_t> payload = hex("00 00 01 05 03 e8 02 05 0e 05");
    const auto r = proto::buildCommandReport(1, 6, proto::OP_SET, payload);
    uint32_t sum = 0;
    for (int i = 3; i < 7 + 10; ++i) sum += r[i];
    EXPECT_EQ(r[3], 13);
    EXPECT_EQ(static_cast<uint8_t>(sum + r[17]), 0);
    EXPECT_TRUE(std::all_of(r.begin() + 18, r.end(), [](uint8_t b) { return b == 0; }));
}

// Feeds `bytes` and returns every packet completed, as (class, body) pairs.
std::vector<std::pair<uint8_t, std::vector<uint8_t>>> feed(PacketParser& p,
                                                           const std::vector<uint8_t>& bytes) {
    // Class and body are copied out as soon as step() completes a packet, before the same parser
    // takes the next byte.
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> out;
    for (uint8_t b : bytes) {
        if (p.step(b))
            out.emplace_back(p.type(), std::vector<uint8_t>(p.body().begin(), p.body().end()));
    }
    return out;
}

// A valid device packet with `data`.
std::vector<uint8_t> packet(uint8_t cls, uint8_t sub, uint8_t op, std::vector<uint8_t> data) {
    // The returned bytes are copied into a vector before buf goes out of scope.
    std::array<uint8_t, 64> buf{};
    auto s = proto::encodePacket(cls, sub, op, data, buf);
    return {s.begin(), s.end()};
}

struct ParserCase {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> bodies;  // expected bodies, in order
};

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Bodies hold sub, op and data, while the class comes from type(). So vol, with class 1 and sub 2,
// yields 02 dd f2.
TEST(PacketParser, CasesFromTheWire) {
    const auto vol = packet(1, 2, proto::OP_UPDATE, {0xF2});
    const auto ack = packet(1, 8, proto::OP_ACK, {10});
    auto bad = vol;
    // Flipping the lowest bit of the checksum byte makes vol fail its check.
    bad.back() ^= 1;
    // L = 61: the checksum is the byte taken in the last state the buffer allows.
    std::vector<uint8_t> big(58, 7);
    std::vector<uint8_t> l61 = {0xAA, 0x55, 61, 1, 0x42, proto::OP_UPDATE};
    l61.insert(l61.end(), big.begin(), big.end());
    // The length byte counts class, sub, op and 58 data bytes (3 + 58 = 61) and is itself in the
    // sum. The body is then 60 bytes: sub, op and the data.
    uint32_t sum = 61 + 1 + 0x42 + proto::OP_UPDATE + 58 * 7;
    l61.push_back(static_cast<uint8_t>(0u - sum));
    std::vector<uint8_t> body61 = {0x42, proto::OP_UPDATE};
    body61.insert(body61.end(), big.begin(), big.end());
    // L = 62 cannot be taken: dropped, and the packet after it still decodes.
    std::vector<uint8_t> l62 = {0xAA, 0x55, 62, 1, 0x42, proto::OP_UPDATE};
    // 59 data bytes give a length of 3 + 59 = 62, one above the largest accepted.
    l62.insert(l62.end(), 59, 7);
    l62.push_back(0);

    const std::vector<ParserCase> cases = {
        {"one packet", vol, {hex("02 dd f2")}},
        {"garbage and padding around it",
         cat({hex("00 13 55"), vol, hex("00 00")}),
         {hex("02 dd f2")}},
        {"bytes between AA and 55 are skipped",
         cat({hex("aa 12"), std::vector<uint8_t>(vol.begin() + 1, vol.end())}),
         {hex("02 dd f2")}},
        {"two packets back to back", cat({vol, ack}), {hex("02 dd f2"), hex("08 ee 0a")}},
        {"bad checksum drops only that packet", cat({bad, ack}), {hex("08 ee 0a")}},
        {"L of 61 is accepted", l61, {body61}},
        {"L above 61 is dropped", cat({l62, ack}), {hex("08 ee 0a")}},
        {"no payload", packet(3, 8, proto::OP_UPDATE, {}), {hex("08 dd")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PacketParser p;
        const auto got = feed(p, c.stream);
        ASSERT_EQ(got.size(), c.bodies.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].second, c.bodies[i]);
        // Every stream ends on a whole packet or padding, so the parser must report state 0
        // afterwards.
        EXPECT_EQ(p.state(), 0);
    }
}

// The first call stops after AA, 55, the length and the class byte, so nothing completes until the
// second call supplies the rest.
TEST(PacketParser, StateSurvivesBetweenReports) {
    const auto vol = packet(1, 2, proto::OP_UPDATE, {0xF2});
    PacketParser p;
    EXPECT_TRUE(feed(p, std::vector<uint8_t>(vol.begin(), vol.begin() + 4)).empty());
    const auto got = feed(p, std::vector<uint8_t>(vol.begin() + 4, vol.end()));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 1);
}

TEST(PacketParser, ShortLengthsYieldShortBodiesNeverOverreads) {
    // L = 1: the checksum follows the class byte, and the body is empty.
    PacketParser p;
    // The checksum is 0x100 - (1 + 3) = 0xFC.
    const uint8_t check = static_cast<uint8_t>(0u - (1u + 3u));
    const auto got = feed(p, {0xAA, 0x55, 1, 3, check});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].second.empty());
}

TEST(SettingKey, OnlyTheSameSettingOfAMergeableSetterIsReplaced) {
    using proto::OP_GET;
    using proto::OP_SET;
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* name;
        uint8_t sub, op;
        Bytes newer, older;
        bool same;
    };
    // In this table the leading payload bytes pick the setting and the later ones carry its value.
    // For sub 0x06 a differing fourth byte separates the cases, and for sub 0x24 rows sharing
    // their first five bytes match. Getters and the mute, link and source cases never match, even
    // with equal payloads.
    const Case cases[] = {
        {"main volume", 0x02, OP_SET, {20}, {13}, true},
        {"same band, other value",
         0x06,
         OP_SET,
         {0, 0, 2, 5, 3, 232, 2, 5, 14, 5},
         {0, 0, 2, 5, 3, 200, 1, 0, 18, 0},
         true},
        {"other band",
         0x06,
         OP_SET,
         {0, 0, 2, 6, 3, 232, 2, 5, 14, 5},
         {0, 0, 2, 5, 3, 232, 2, 5, 14, 5},
         false},
        {"other scene", 0x08, OP_SET, {1, 0, 2, 2, 20}, {0, 0, 2, 2, 20}, false},
        {"trim of the same channel", 0x08, OP_SET, {0, 0, 2, 2, 20}, {0, 0, 2, 2, 12}, true},
        {"trim of another range", 0x08, OP_SET, {0, 0, 2, 3, 20, 20}, {0, 0, 2, 2, 12}, false},
        {"high-pass vs low-pass",
         0x05,
         OP_SET,
         {0, 0, 1, 2, 3, 0, 80, 2},
         {0, 0, 1, 1, 3, 0, 80, 2},
         false},
        {"mixer level row",
         0x24,
         OP_SET,
         {0, 5, 1, 0, 5, 1, 2, 3, 4, 5, 6},
         {0, 5, 1, 0, 5, 0, 0, 0, 0, 0, 0},
         true},
        {"getters never", 0x02, OP_GET, {}, {}, false},
        {"mute of a channel is an action", 0x09, OP_SET, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 0}, false},
        {"link is an action", 0x0E, OP_SET, {0, 1, 0}, {0, 1, 0}, false},
        {"source switch is an action", 0x01, OP_SET, {0x53}, {0x51}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(proto::sameSetting(proto::CMD_DSP, c.sub, c.op, c.newer, c.older), c.same);
    }
    // Sub 0x02 with equal payloads matches under CMD_DSP above but not under CMD_FLASH.
    EXPECT_FALSE(proto::sameSetting(proto::CMD_FLASH, 0x02, OP_SET, Bytes{1}, Bytes{1}));
}

}  // namespace
}  // namespace norvane
