/*
 * Checks the easing function in two ways: against a table of reference values inside the time
 * range, and at the ends of that range and beyond them. The table test feeds a row's family and
 * time through the four eases and compares the results with the row's four columns. The second
 * test walks the families by number, so it needs no table rows. Both tests add a trace message,
 * because a failure inside a loop would otherwise not tell which family or time it came from.
 */
#include "engine/core/easing.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::Trans;

// One family at one time. The other columns follow from the in curve: out is 1 - in(1 - t), so
// QUAD at 0.2 gives 1 - 0.64 = 0.36. The values may leave the range 0 to 1, as the BACK and
// ELASTIC rows do.
struct PennerRow {
    Trans trans;
    double t;
    double in;
    double out;
    // Runs the in curve at double speed and half height, then the out curve: QUAD at 0.2 is 0.4² /
    // 2 = 0.08. BACK and ELASTIC use their own in-out constants, so this column can't be derived
    // from their in column.
    double inOut;
    // The halves are swapped: out first, then in. QUAD at 0.8 is 0.5 + 0.6² / 2 = 0.68.
    double outIn;
};

// Reference values of the standard Penner equations (back s = 1.70158, in-out
// back s × 1.525; elastic period 0.3, in-out 0.45; bounce 7.5625 / 2.75),
// worked out independently of our code.
const PennerRow PENNER[] = {
    {Trans::LINEAR, 0.2, 0.200000000, 0.200000000, 0.200000000, 0.200000000},
    {Trans::LINEAR, 0.35, 0.350000000, 0.350000000, 0.350000000, 0.350000000},
    {Trans::LINEAR, 0.5, 0.500000000, 0.500000000, 0.500000000, 0.500000000},
    {Trans::LINEAR, 0.8, 0.800000000, 0.800000000, 0.800000000, 0.800000000},
    {Trans::SINE, 0.2, 0.048943484, 0.309016994, 0.095491503, 0.293892626},
    {Trans::SINE, 0.35, 0.147359836, 0.522498565, 0.273004750, 0.445503262},
    {Trans::SINE, 0.5, 0.292893219, 0.707106781, 0.500000000, 0.500000000},
    {Trans::SINE, 0.8, 0.690983006, 0.951056516, 0.904508497, 0.706107374},
    {Trans::QUAD, 0.2, 0.040000000, 0.360000000, 0.080000000, 0.320000000},
    {Trans::QUAD, 0.35, 0.122500000, 0.577500000, 0.245000000, 0.455000000},
    {Trans::QUAD, 0.5, 0.250000000, 0.750000000, 0.500000000, 0.500000000},
    {Trans::QUAD, 0.8, 0.640000000, 0.960000000, 0.920000000, 0.680000000},
    {Trans::CUBIC, 0.2, 0.008000000, 0.488000000, 0.032000000, 0.392000000},
    {Trans::CUBIC, 0.35, 0.042875000, 0.725375000, 0.171500000, 0.486500000},
    {Trans::CUBIC, 0.5, 0.125000000, 0.875000000, 0.500000000, 0.500000000},
    {Trans::CUBIC, 0.8, 0.512000000, 0.992000000, 0.968000000, 0.608000000},
    {Trans::QUART, 0.2, 0.001600000, 0.590400000, 0.012800000, 0.435200000},
    {Trans::QUART, 0.35, 0.015006250, 0.821493750, 0.120050000, 0.495950000},
    {Trans::QUART, 0.5, 0.062500000, 0.937500000, 0.500000000, 0.500000000},
    {Trans::QUART, 0.8, 0.409600000, 0.998400000, 0.987200000, 0.564800000},
    {Trans::QUINT, 0.2, 0.000320000, 0.672320000, 0.005120000, 0.461120000},
    {Trans::QUINT, 0.35, 0.005252187, 0.883970937, 0.084035000, 0.498785000},
    {Trans::QUINT, 0.5, 0.031250000, 0.968750000, 0.500000000, 0.500000000},
    {Trans::QUINT, 0.8, 0.327680000, 0.999680000, 0.994880000, 0.538880000},
    {Trans::EXPO, 0.2, 0.003906250, 0.750000000, 0.007812500, 0.468750000},
    {Trans::EXPO, 0.35, 0.011048543, 0.911611652, 0.062500000, 0.496093750},
    {Trans::EXPO, 0.5, 0.031250000, 0.968750000, 0.500000000, 0.500000000},
    {Trans::EXPO, 0.8, 0.250000000, 0.996093750, 0.992187500, 0.531250000},
    {Trans::CIRC, 0.2, 0.020204103, 0.600000000, 0.041742431, 0.400000000},
    {Trans::CIRC, 0.35, 0.063250300, 0.759934208, 0.142928579, 0.476969601},
    {Trans::CIRC, 0.5, 0.133974596, 0.866025404, 0.500000000, 0.500000000},
    {Trans::CIRC, 0.8, 0.400000000, 0.979795897, 0.958257569, 0.600000000},
    {Trans::BACK, 0.2, -0.046450560, 0.705802240, -0.092555656, 0.514513760},
    {Trans::BACK, 0.35, -0.092613308, 0.976996143, -0.019225848, 0.540099770},
    {Trans::BACK, 0.5, -0.087697500, 1.087697500, 0.500000000, 0.500000000},
    {Trans::BACK, 0.8, 0.294197760, 1.046450560, 1.092555656, 0.485486240},
    {Trans::ELASTIC, 0.2, -0.001953125, 1.125000000, -0.003906250, 0.515625000},
    {Trans::ELASTIC, 0.35, 0.005524272, 0.955805826, -0.031250000, 0.501953125},
    {Trans::ELASTIC, 0.5, -0.015625000, 1.015625000, 0.500000000, 0.500000000},
    {Trans::ELASTIC, 0.8, -0.125000000, 1.001953125, 1.003906250, 0.484375000},
    {Trans::BOUNCE, 0.2, 0.060000000, 0.302500000, 0.113750000, 0.455000000},
    {Trans::BOUNCE, 0.35, 0.167343750, 0.926406250, 0.159687500, 0.465312500},
    {Trans::BOUNCE, 0.5, 0.234375000, 0.765625000, 0.500000000, 0.500000000},
    {Trans::BOUNCE, 0.8, 0.697500000, 0.940000000, 0.886250000, 0.545000000},
};

TEST(Easing, MatchesPennerValuesForEveryFamilyAndEase) {
    for (const PennerRow& row : PENNER) {
        SCOPED_TRACE(testing::Message() << "family " << static_cast<int>(row.trans) << " t " << row.t);
        // The table is rounded to nine decimals, so the tolerance has to be wider than that
        // rounding; 1e-7 leaves room for it.
        EXPECT_NEAR(engine::ease(row.trans, Ease::IN, row.t), row.in, 1e-7);
        EXPECT_NEAR(engine::ease(row.trans, Ease::OUT, row.t), row.out, 1e-7);
        EXPECT_NEAR(engine::ease(row.trans, Ease::IN_OUT, row.t), row.inOut, 1e-7);
        EXPECT_NEAR(engine::ease(row.trans, Ease::OUT_IN, row.t), row.outIn, 1e-7);
    }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    // The cast relies on the families being numbered without gaps from 0 up to BACK. A family
    // numbered after BACK would not be reached here.
    for (int f = 0; f <= static_cast<int>(Trans::BACK); ++f) {
        for (Ease e : {Ease::IN, Ease::OUT, Ease::IN_OUT, Ease::OUT_IN}) {
            auto trans = static_cast<Trans>(f);
            SCOPED_TRACE(testing::Message() << "family " << f << " ease " << static_cast<int>(e));
            // The tolerance is far tighter than in the table test. The plain EXPO formula 2^(10(t
            // - 1)) gives about 0.00098 at 0, which would fail, so the ends must be met exactly.
            EXPECT_NEAR(engine::ease(trans, e, 0), 0, 1e-12);
            EXPECT_NEAR(engine::ease(trans, e, 1), 1, 1e-12);
            // Times outside 0 to 1 give the end values, even for BACK, whose curve overshoots
            // within the range.
            EXPECT_NEAR(engine::ease(trans, e, -0.5), 0, 1e-12);
            EXPECT_NEAR(engine::ease(trans, e, 1.5), 1, 1e-12);
        }
    }
}

} // namespace
