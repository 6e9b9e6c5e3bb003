/*
 * Checks the text box in two ways. The layout tests lay out a box that has no manager or parent,
 * measuring on a small bitmap, and compare the resulting lines; they mostly derive box sizes from
 * measured text, so that the expectations do not hang on one font's metrics. The other tests put a
 * box into a scene, drive it with clicks, keys and drags, and look at its state, the caret and the
 * painted pixels. The caret is global state shared by all tests, so that fixture destroys it after
 * each one.
 */
#include "scene.h"

#include "drawables/drawable_text_box.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/caret.h"

#include <gtest/gtest.h>

#include <functional>

namespace ostrel {

using namespace test;

namespace {

// Layout needs only a canvas for measuring.
class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() : Bitmap(10, 10), Box(nullptr, nullptr, QStringLiteral("t")) {
        Box.SetPlaced(true);
        Box.SetDeviceOrigin(0, 0);
    }
    // Sets text, size and format on every call, but not the font: a font chosen by the test stays
    // in force for later calls. No paint happens here, so the layout is asked for directly.
    QStringList Layout(const QString& text, int width, int height, std::uint8_t format) {
        Box.SetDeviceExtent(width, height);
        Box.SetText(text);
        Box.SetTextFormat(format);
        Box.Layout(Bitmap.Canvas());
        return Box.GetLines();
    }
    // Measures in the box's own font, which has to be put on the canvas first.
    int W(const QString& s) {
        Bitmap.Canvas().Font = Box.GetFont();
        return Bitmap.Canvas().TextWidth(s);
    }
    int LineHeight() { return Bitmap.Canvas().TextExtent(QStringLiteral("A")).cy; }

    gfx::TBitmap Bitmap;
    TDrawableTextBox Box;
};

TEST_F(TextLayoutTest, BreaksAtTheLastSpaceThatFitsAndCutsLongWords) {
    // One pixel more than the measured text is enough for it to fit. Here "ccc" no longer does, so
    // the line ends at the space before it, and that space is dropped. The narrow box below has no
    // space to break at and is cut after five letters.
    const int width = W(QStringLiteral("aaa bbb ")) + 1;
    EXPECT_EQ(Layout(QStringLiteral("aaa bbb ccc"), width, 200, TDrawableTextBox::tfLeft),
              (QStringList{QStringLiteral("aaa bbb"), QStringLiteral("ccc")}));
    const int narrow = W(QStringLiteral("abcde")) + 1;
    EXPECT_EQ(Layout(QStringLiteral("abcdefghij"), narrow, 200, TDrawableTextBox::tfLeft),
              (QStringList{QStringLiteral("abcde"), QStringLiteral("fghij")}));
    // A line feed ends its line; aligned lines lose it once padded.
    EXPECT_EQ(Layout(QStringLiteral("ab\ncd"), 200, 200, TDrawableTextBox::tfLeft),
              (QStringList{QStringLiteral("ab\n"), QStringLiteral("cd")}));
    // trimmed() would strip a line feed along with the padding, so its absence is checked
    // separately.
    const QStringList centred = Layout(QStringLiteral("ab\ncd"), 200, 200, TDrawableTextBox::tfCentred);
    ASSERT_EQ(centred.size(), 2);
    EXPECT_EQ(centred[0].trimmed(), QStringLiteral("ab"));
    EXPECT_FALSE(centred[0].contains(QChar(10)));
}

TEST_F(TextLayoutTest, LinesThatDoNotFitVerticallyAreNotLaidOut) {
    // A line needs its full height plus a pixel above and below. With a line height of 13, a box
    // of 15 holds one line, a box of 28 holds two, and a box of 13 holds none at all.
    const int h = LineHeight();
    const QString text = QStringLiteral("one two three four");
    const int width = W(QStringLiteral("three ")) + 1;
    EXPECT_EQ(Layout(text, width, 1 + h + 1, TDrawableTextBox::tfLeft).size(), 1);
    EXPECT_EQ(Layout(text, width, 1 + 2 * h + 1, TDrawableTextBox::tfLeft).size(), 2);
    EXPECT_TRUE(Layout(text, width, h, TDrawableTextBox::tfLeft).isEmpty());
}

TEST_F(TextLayoutTest, AlignmentPadsWithSpaces) {
    const int w = 150;
    const int s = W(QStringLiteral(" "));
    const QString right = Layout(QStringLiteral("abc"), w, 100, TDrawableTextBox::tfRight).value(0);
    EXPECT_TRUE(right.endsWith(QStringLiteral("abc")));
    // Padding stops at the first space that reaches w - 2 - s. With w = 150 and a space of 3
    // pixels, the line measures 145 to 147: at least 145, and below 145 once one space is taken
    // off.
    EXPECT_GE(W(right), w - 2 - s);
    EXPECT_LT(W(right) - s, w - 2 - s);

    const QString centred = Layout(QStringLiteral("abc"), w, 100, TDrawableTextBox::tfCentred).value(0);
    // Counts the spaces before the text, on the understanding that none follow it.
    const int leading = static_cast<int>(centred.size() - centred.trimmed().size());
    // Half of the padding goes before the text, so its middle lies in the middle of the usable width.
    const double middle = W(centred.left(leading)) + W(QStringLiteral("abc")) / 2.0;
    // With a space of 3 pixels the middle is expected at 72.5, give or take 4.5, since padding can
    // only move the text in whole spaces.
    EXPECT_NEAR(middle, (w - 2 - s) / 2.0, 1.5 * s);

    // Wide enough for "dd e" but not for "dd ee", so the first line ends after "dd" and has three
    // gaps to widen.
    const int width = W(QStringLiteral("aa bb cc dd e")) + 1;
    const QStringList justified =
        Layout(QStringLiteral("aa bb cc dd ee ff"), width, 200, TDrawableTextBox::tfJustified);
    ASSERT_EQ(justified.size(), 2);
    EXPECT_TRUE(justified[0].startsWith(QStringLiteral("aa  ")));
    EXPECT_GE(W(justified[0]), width - 2 - s);
    EXPECT_EQ(justified[1], QStringLiteral("ee ff")); // the last line is not justified

    const QStringList feed = Layout(QStringLiteral("aa bb\ncc"), 200, 200, TDrawableTextBox::tfJustified);
    EXPECT_TRUE(feed[0].startsWith(QStringLiteral("aa bb "))); // widened at its end only
    EXPECT_EQ(Layout(QStringLiteral("word"), 200, 200, TDrawableTextBox::tfJustified).value(0),
              QStringLiteral("word"));
}

// The lines are kept while the box is given the same text, font and size again; any change of them
// lays the box out anew: the kept lines always equal those of a box laid out for the first time.
TEST_F(TextLayoutTest, KeptLinesFollowTextFontSizeAndFormat) {
    // Change is applied to a box that already has lines laid out, so each case shows whether those
    // lines are wrongly kept.
    struct TCase {
        const char* Name;
        std::function<void(TDrawableTextBox&)> Change;
    };
    const TCase cases[] = {
        {"the same text again", [](TDrawableTextBox& b) { b.SetText(b.GetText()); }},
        {"another text", [](TDrawableTextBox& b) { b.SetText(QStringLiteral("four five six seven")); }},
        {"a larger font",
         [](TDrawableTextBox& b) {
             // Setting the same text after the new font means that a comparison of texts alone
             // would not notice that the lines are out of date. The two size cases do the same.
             b.SetFontSize(14);
             b.SetText(b.GetText());
         }},
        {"narrower",
         [](TDrawableTextBox& b) {
             b.SetDeviceExtent(60, 100);
             b.SetText(b.GetText());
         }},
        {"lower",
         [](TDrawableTextBox& b) {
             b.SetDeviceExtent(150, 12);
             b.SetText(b.GetText());
         }},
        {"right aligned", [](TDrawableTextBox& b) { b.SetTextFormat(TDrawableTextBox::tfRight); }},
    };
    for (const TCase& c : cases) {
        // Undoes the larger font of an earlier case; the call below resets text, size and format,
        // so every case starts from the same state.
        Box.SetFontSize(8);
        Layout(QStringLiteral("one two three"), 150, 100, TDrawableTextBox::tfCentred);
        c.Change(Box);
        Box.Layout(Bitmap.Canvas());
        // A new box has no earlier lines to keep, so it serves as the reference. It copies
        // everything the cases change.
        TDrawableTextBox fresh(nullptr, nullptr, QStringLiteral("f"));
        fresh.SetPlaced(true);
        fresh.SetDeviceOrigin(0, 0);
        const TPoint e = Box.GetDeviceExtent();
        fresh.SetDeviceExtent(e.X, e.Y);
        fresh.SetFontSize(Box.GetFontSize());
        fresh.SetText(Box.GetText());
        fresh.SetTextFormat(Box.GetTextFormat());
        fresh.Layout(Bitmap.Canvas());
        EXPECT_EQ(Box.GetLines(), fresh.GetLines()) << c.Name;
    }
}

// A space does not widen every line by one space's width: shaping joins it to its neighbours (a
// Devanagari sign or virama at the edge of a line, a mark with no base). Whatever the text, an aligned
// line stays narrower than the box, and padding adds only spaces.
TEST_F(TextLayoutTest, AlignedLinesStayNarrowerThanTheBoxWhateverTheShaping) {
    // In the second text the first U+0301 has no base to join, while the later one follows a
    // letter. The third ends its line with a carriage return and a line feed.
    const QString texts[] = {
        QString::fromUtf8("\u0915\u094d \u0937 \u093f"), // the virama and the vowel sign of the fault
        QString::fromUtf8("\u0301ab c\u0301 d"),
        QString::fromUtf8("ab cd\r\nef gh"),
        QStringLiteral("aa bb cc dd ee"),
    };
    Box.SetFontName(QStringLiteral("Arial"));
    for (const int points : {5, 8})
        for (const QString& text : texts)
            for (const std::uint8_t format :
                 {TDrawableTextBox::tfJustified, TDrawableTextBox::tfRight, TDrawableTextBox::tfCentred})
                for (int width = 1; width < 60; ++width) {
                    Box.SetFontSize(points);
                    // Left-aligned lines carry no padding and show where the text breaks.
                    // Alignment must not change the breaks, so the counts have to agree before
                    // lines are compared by index.
                    const QStringList left = Layout(text, width, 600, TDrawableTextBox::tfLeft);
                    const QStringList aligned = Layout(text, width, 600, format);
                    ASSERT_EQ(aligned.size(), left.size());
                    for (qsizetype i = 0; i < aligned.size(); ++i) {
                        SCOPED_TRACE(testing::Message()
                                     << points << " points, width " << width << ", format " << int(format)
                                     << ", '" << aligned[i].toStdString() << "'");
                        EXPECT_LT(W(aligned[i]), width);
                        QString bare = aligned[i];
                        bare.remove(QLatin1Char(' '));
                        // Spaces go from both sides, as padding may add them anywhere. The line
                        // feed goes only from the left-aligned line, so an aligned line that still
                        // had one would fail. A carriage return is not removed and has to match.
                        EXPECT_EQ(bare, QString(left[i]).remove(QLatin1Char(' ')).remove(QChar(10)));
                    }
                }
}

class TextBoxTest : public ::testing::Test {
protected:
    // Runs before the scene is destroyed, so no caret is left pointing at its box when the next
    // test starts.
    void TearDown() override { ui::DestroyCaret(); }
    // Counts every pixel that differs from the box's white fill, outlines included, so callers
    // pass an area inside the edge. x1 and y1 are not part of it.
    int InkIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += S.Pixel(x, y) != clWhite;
        return n;
    }
    TScene S;
};

TEST_F(TextBoxTest, F2EditsInPlaceWithACaretAfterTheText) {
    auto* box = S.Add<TDrawableTextBox>(100, 100, 160, 60);
    EXPECT_EQ(box->GetText(), QStringLiteral("Press F2 to enter text..."));
    S.Key(Qt::Key_F2); // not selected: nobody answers
    EXPECT_FALSE(box->IsEditing());

    S.Click(150, 130);
    ASSERT_TRUE(box->GetSelected());
    S.Key(Qt::Key_F2);
    ASSERT_TRUE(box->IsEditing());
    // The placeholder is not text to be edited: typing starts from nothing.
    EXPECT_TRUE(box->GetText().isEmpty());
    ui::TCaretState caret = ui::CaretState();
    EXPECT_EQ(caret.Owner, &S.Box);
    EXPECT_TRUE(caret.Visible());
    EXPECT_EQ(caret.Width, 2);
    // An empty text puts the caret one pixel inside the box's corner at (100, 100).
    EXPECT_EQ((gfx::TPoint{caret.X, caret.Y}), (gfx::TPoint{101, 101}));

    S.Key(Qt::Key_Backspace); // on an empty text: nothing
    QTest::keyClicks(&S.Box, QStringLiteral("abc"));
    EXPECT_EQ(box->GetText(), QStringLiteral("abc"));
    const QString line = box->GetLines().value(0);
    EXPECT_EQ(line.trimmed(), QStringLiteral("abc"));
    EXPECT_TRUE(line.startsWith(QChar(' '))); // centred
    // TextWidth measures in the canvas's current font, which need not be the box's after painting.
    S.Box.Canvas().Font = box->GetFont();
    caret = ui::CaretState();
    // The centring spaces belong to the line and count towards its width: a padded line of 85
    // pixels puts the caret at 186.
    EXPECT_EQ(caret.X, 101 + S.Box.Canvas().TextWidth(line));
    EXPECT_EQ(caret.Y, 101);
    EXPECT_GT(InkIn(102, 101, 258, 101 + 15), 0);

    // Typing owns the keys: arrows do not move the box, Enter does not walk the selection.
    S.Key(Qt::Key_Right);
    EXPECT_EQ(box->GetDeviceOrigin(), (TPoint{100, 100}));
    S.Key(Qt::Key_Backspace);
    EXPECT_EQ(box->GetText(), QStringLiteral("ab"));
    S.Key(Qt::Key_Escape);
    EXPECT_FALSE(box->IsEditing());
    EXPECT_EQ(ui::CaretState().Owner, nullptr);
    EXPECT_EQ(box->GetText(), QStringLiteral("ab"));
    EXPECT_TRUE(box->GetSelected());
    // The same key that was ignored during the edit now moves the box by one pixel, from 100 to
    // 101.
    S.Key(Qt::Key_Right);
    EXPECT_EQ(box->GetDeviceOrigin(), (TPoint{101, 100}));
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(TextBoxTest, AClickElsewhereEndsTheEdit) {
    auto* box = S.Add<TDrawableTextBox>(100, 100, 160, 60);
    S.Click(150, 130);
    S.Key(Qt::Key_F2);
    QTest::keyClicks(&S.Box, QStringLiteral("x"));
    // This point is outside the box, which covers 100 to 260 across and 100 to 160 down, but still
    // within the map frame. The typed text survives the end of the edit.
    S.Click(50, 250);
    EXPECT_FALSE(box->IsEditing());
    EXPECT_FALSE(box->GetSelected());
    EXPECT_EQ(ui::CaretState().Owner, nullptr);
    EXPECT_EQ(box->GetText(), QStringLiteral("x"));
}

TEST_F(TextBoxTest, DeletingTheBoxBeingEditedEndsTheEditAndItsCaret) {
    auto* box = S.Add<TDrawableTextBox>(100, 100, 160, 60);
    box->SetDeletable(true);
    S.Click(150, 130);
    S.Key(Qt::Key_F2);
    ASSERT_TRUE(box->IsEditing());
    ASSERT_TRUE(ui::CaretState().Visible());
    // From here on box may dangle, so the checks look only at the caret.
    EXPECT_TRUE(S.Manager.DeleteDrawables(true, true));
    EXPECT_EQ(ui::CaretState().Owner, nullptr);
    EXPECT_FALSE(ui::CaretState().Visible());
    // The next keys reach no box that is gone.
    QTest::keyClicks(&S.Box, QStringLiteral("x"));
    EXPECT_EQ(ui::CaretState().Owner, nullptr);
}

TEST_F(TextBoxTest, WordWrapOffDrawsOnlyTheFirstLine) {
    auto* box = S.Add<TDrawableTextBox>(100, 100, 60, 80);
    // Left alignment keeps padding out of the lines.
    box->SetTextFormat(TDrawableTextBox::tfLeft);
    box->SetText(QStringLiteral("first second third"));
    box->SetShowsPlaceholder(false);
    S.Manager.PaintAll(true);
    ASSERT_GE(box->GetLines().size(), 2);
    const int h = S.Box.Canvas().TextExtent(QStringLiteral("A")).cy;
    // The second line's rows, 114 to 126 for a line height of 13. Finding ink here first gives the
    // later check for none its meaning.
    EXPECT_GT(InkIn(102, 101 + h, 158, 101 + 2 * h), 0);
    // Changes what is drawn, not how the text is broken into lines.
    box->SetWordWrap(false);
    S.Manager.PaintAll(true);
    EXPECT_GE(box->GetLines().size(), 2); // still broken at the width
    EXPECT_GT(InkIn(102, 101, 158, 101 + h), 0);
    EXPECT_EQ(InkIn(102, 101 + h, 158, 101 + 2 * h), 0);
}

TEST_F(TextBoxTest, ADraggedBoxShowsOnlyItsOutlineAndLaysOutAgain) {
    auto* box = S.Add<TDrawableTextBox>(100, 100, 160, 60);
    S.Press(150, 130);
    // The drag shifts the box by 10 pixels, so its outline now starts at x = 110. The row checked
    // below is its top edge.
    S.Move(160, 130);
    EXPECT_TRUE(box->IsMoving());
    EXPECT_TRUE(box->IsLayoutDirty());
    EXPECT_GT(S.InvertedInRow(100, 110, 260), 10);
    EXPECT_EQ(S.Pixel(180, 130), S.Background()); // neither fill nor text while dragged
    S.Release(160, 130);
    EXPECT_FALSE(box->IsLayoutDirty());
    // The fill is back once the button is up; this point lies inside the box, below its first line
    // of text.
    EXPECT_EQ(S.Pixel(180, 150), clWhite);
    EXPECT_TRUE(S.MatchesFreshPaint()); // (antialiased text may hold the inverted colour itself)
}

} // namespace

} // namespace ostrel
