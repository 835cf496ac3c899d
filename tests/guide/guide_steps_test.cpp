// The guide's steps: one per note or rest, its keys, and what the phone holds after it.

#include <guide/guide_steps.h>

#include <gtest/gtest.h>

#include <conversion_test_support.h>
#include <string>
#include <vector>

namespace tecloria::guide {
namespace {

// Runs melodies through the real converter and checks the guide steps built from its result:
// token, presses, title and display text. Expected keys therefore depend on the converter as well
// as on the steps. The later tests check the wording of single keys and tokens without building
// any steps.
GuideSteps StepsOf(std::u32string_view melody) {
    conversion::ConversionResult result = conversion::ConvertMelody(melody);
    return GuideSteps(std::move(result));
}

// Joins the step's presses with single spaces; a long press shows in parentheses, as PressText
// writes it.
std::string PressesText(const GuideSteps& steps, std::size_t i) {
    std::string text;
    for (const Press& press : steps.pressesOf(i)) {
        if (!text.empty()) text += ' ';
        text += PressText(press);
    }
    return text;
}

// The token counts positions in the melody's text, so it runs ahead of the step number once a
// token enters nothing.
struct StepCase {
    std::size_t token;
    const char* title;
    const char* presses;
    const char* display;
};

TEST(GuideSteps, OneStepPerNoteOrRestWithItsKeysAndWhatThePhoneShows) {
    // The empty token (space, line break, space) and the joined notes enter nothing.
    const GuideSteps steps = StepsOf(U"8#f2 4- \r\n 16.#c1 8c18d1 4.e3 32- 8#b1");
    // Tokens 2 and 4 have no row, yet the titles run from 1 to 6. A rest's length does not carry
    // over to the next note: 16.#c1 needs one 8, counted from the eighth of 8#f2 and not from the
    // 4- between them.
    const StepCase expected[] = {
        {0, "Nota 1 de 6: 8#f2", "4 8 * #", "8#f2"},
        {1, "Silencio 2 de 6: 4-", "0 9", "4-"},
        {3, "Nota 3 de 6: 16.#c1", "(1) 8 * * #", "16.#c1"},
        {5, "Nota 4 de 6: 4.e3", "(3) 9 9 * *", "4.e3"},
        {6, "Silencio 5 de 6: 32-", "0 8 8 8", "32-"},
        // the composer has no b sharp
        {7, "Nota 6 de 6: 8#b1", "7 8 * #", "8#b1 (suena como 8b1)"},
    };
    // Must stop the test on a mismatch, since the loop indexes the table by the step count.
    ASSERT_EQ(steps.size(), std::size(expected));
    std::size_t firstPress = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps.step(i).token, expected[i].token);
        EXPECT_EQ(steps.step(i).firstPress, firstPress);
        EXPECT_EQ(StepTitle(steps, i), expected[i].title);
        EXPECT_EQ(PressesText(steps, i), expected[i].presses);
        EXPECT_EQ(DisplayText(steps, i), expected[i].display);
        EXPECT_EQ(steps.stepOfToken(expected[i].token), i);
        // The running sum proves that the steps' presses follow each other without gap or overlap.
        firstPress += steps.step(i).pressCount;
    }
    EXPECT_EQ(steps.pressCount(), firstPress);
    EXPECT_EQ(steps.longPressCount(), 2u);
    // Tokens that enter nothing have no step of their own; the next step follows them.
    EXPECT_EQ(steps.stepOfToken(2), steps.size());
    // Token 2 leads to token 3, which is step 2; past the last token the answer is size().
    EXPECT_EQ(steps.stepFromToken(2), 2u);
    EXPECT_EQ(steps.stepFromToken(4), 3u);
    EXPECT_EQ(steps.stepFromToken(8), steps.size());
}

TEST(GuideSteps, EachPositionBelongsToTheStepOfItsPress) {
    // A position is the number of keys already pressed: after two, the first step is done and
    // position 2 belongs to step 1.
    const GuideSteps steps = StepsOf(U"8c1 8d1 4- 2e2");  // 1 8 | 2 | 0 9 | 3 9 9 *
    // Once every key is pressed, the position is still on the last step.
    const std::size_t stepAt[] = {0, 0, 1, 2, 2, 3, 3, 3, 3, 3};
    ASSERT_EQ(steps.pressCount(), 9u);
    for (std::size_t position = 0; position < std::size(stepAt); ++position) {
        EXPECT_EQ(steps.stepAt(position), stepAt[position]) << position;
    }
}

TEST(GuideSteps, StepsBeyondThePhonesMemoryAreNotKept) {
    // A long press in the 50th step and in the 51st: (1) for a dotted c after the first.
    const GuideSteps steps =
        StepsOf(tecloria::testing::Repeat(U"8c1 ", composer::kCapacity - 1) + U"8.c1 8.c1 8c1");
    ASSERT_EQ(steps.size(), composer::kCapacity + 2);
    EXPECT_EQ(steps.keptSize(), composer::kCapacity);
    EXPECT_TRUE(steps.fits(composer::kCapacity - 1));
    EXPECT_EQ(DisplayText(steps, composer::kCapacity - 1), "8.c1");
    EXPECT_FALSE(steps.fits(composer::kCapacity));
    EXPECT_EQ(DisplayText(steps, composer::kCapacity),
              "Nada (la memoria ya está llena con 50 notas y silencios)");
    // The kept presses end with the 50th step's; the titles count the steps the phone keeps.
    const Step& fiftieth = steps.step(composer::kCapacity - 1);
    EXPECT_EQ(steps.keptPressCount(), fiftieth.firstPress + fiftieth.pressCount);
    EXPECT_LT(steps.keptPressCount(), steps.pressCount());
    EXPECT_EQ(steps.keptLongPressCount(), 1u);
    EXPECT_EQ(steps.longPressCount(), 2u);
    EXPECT_EQ(StepTitle(steps, 0), "Nota 1 de 50: 8c1");
    EXPECT_EQ(StepTitle(steps, composer::kCapacity - 1), "Nota 50 de 50: 8.c1");

    const GuideSteps fits = StepsOf(U"8c1 4-");
    EXPECT_EQ(fits.keptSize(), 2u);
    EXPECT_EQ(fits.keptPressCount(), fits.pressCount());
}

TEST(GuideSteps, AMelodyWithoutNotesHasNoSteps) {
    // Incomplete notes enter nothing, nor do two notes joined by a line break without spaces.
    for (const char32_t* melody : {U"", U"c 8c", U"8c1\r\n8d1"}) {
        const GuideSteps steps = StepsOf(melody);
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(steps.pressCount(), 0u);
    }
}

TEST(KeyWords, EachKeySaysWhatItDoes) {
    const std::pair<Press, const char*> cases[] = {
        {{U'1', false}, "1 (do)"},
        {{U'2', true}, "mantener pulsada la 2 (re con puntillo)"},
        {{U'3', false}, "3 (mi)"},
        {{U'4', false}, "4 (fa)"},
        {{U'5', false}, "5 (sol)"},
        {{U'6', false}, "6 (la)"},
        {{U'7', true}, "mantener pulsada la 7 (si con puntillo)"},
        {{U'8', false}, "8 (más corta)"},
        {{U'9', false}, "9 (más larga)"},
        {{U'0', false}, "0 (silencio)"},
        {{U'*', false}, "* (octava)"},
        {{U'#', false}, "# (sostenido)"},
    };
    for (const auto& [press, words] : cases) EXPECT_EQ(PressDescription(press), words);
    EXPECT_EQ(PressText({U'2', true}), "(2)");
    EXPECT_EQ(PressText({U'#', false}), "#");
}

TEST(TokenForText, LongTokensAreCut) {
    EXPECT_EQ(TokenForText(U"8c1"), "8c1");
    EXPECT_EQ(TokenForText(U"ñandú"), "ñandú");
    // The limit counts the characters kept; the ellipsis comes on top.
    EXPECT_EQ(TokenForText(tecloria::testing::Repeat(U"8c1", 10), 6), "8c18c1…");
}

}  // namespace
}  // namespace tecloria::guide
