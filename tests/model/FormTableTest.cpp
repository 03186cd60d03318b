// The window's table of texts and sizes, and the places of its controls at the DPIs that Windows offers.
#include "model/FormTable.h"

#include "model/MainFormModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace quorvale::model;

namespace {

TEST(FormTable, NoTwoControlsShareAnAccessKey)
{
    std::set<char> keys;
    for (const char* caption : kMainFormCaptions) {
        const char key = AccessKey(caption);
        if (key != 0) {
            EXPECT_TRUE(keys.insert(key).second) << caption;
        }
    }
    EXPECT_EQ(keys, (std::set<char>{'D', 'R', 'O', 'F', 'A'}));
    // The edit pane's labels share the window, and leave S for its Save.
    for (const char* caption : kEditPaneCaptions) {
        EXPECT_NE(AccessKey(caption), 0) << caption;
        EXPECT_TRUE(keys.insert(AccessKey(caption)).second) << caption;
    }
    EXPECT_EQ(AccessKey(kSaveButtonCaption), 'S');
    EXPECT_TRUE(keys.insert(AccessKey(kSaveButtonCaption)).second);
    EXPECT_NE(AccessKey(kCopyItemCaption), AccessKey(kCopyAllCaption));
}

// Every item of a page's menu has an access key, and no two items of one menu share theirs.
TEST(FormTable, EveryPageMenuItemHasAnAccessKeyOfItsOwn)
{
    for (int page = 0; page < kItemPageCount; ++page) {
        std::set<char> keys;
        std::vector<std::string> captions;
        for (const TPageMenuItem item : PageMenuItems(page))
            if (item != TPageMenuItem::Separator)
                captions.push_back(PageMenuCaption(item));
        for (const TEditMenuItem item : PageEditMenuItems(page))
            captions.push_back(EditMenuCaption(item));
        for (const std::string& caption : captions) {
            const char key = AccessKey(caption);
            EXPECT_NE(key, 0) << caption;
            EXPECT_TRUE(keys.insert(key).second) << caption << " on page " << page;
        }
    }
    // Remove and Remove All on the Unnecessary Items page only; Undo on every page.
    EXPECT_EQ(PageEditMenuItems(1),
              (std::vector<TEditMenuItem>{TEditMenuItem::Remove, TEditMenuItem::RemoveAll, TEditMenuItem::Undo}));
    EXPECT_EQ(PageEditMenuItems(0), std::vector<TEditMenuItem>{TEditMenuItem::Undo});
    EXPECT_EQ(WithoutAccessKeys(kRemoveAllCaption), "Remove all unnecessary items");
}

TEST(FormTable, AccessKeysAreReadAsTheLetterAfterASingleAmpersand)
{
    EXPECT_EQ(AccessKey("Re&fresh"), 'F');
    EXPECT_EQ(AccessKey("Close"), 0);
    EXPECT_EQ(AccessKey("A && B &c"), 'C');
    EXPECT_EQ(AccessKey("Trailing&"), 0);
    EXPECT_EQ(WithoutAccessKeys("C&omparison language:"), "Comparison language:");
    EXPECT_EQ(WithoutAccessKeys("A && B"), "A & B");
}

// "Directory:" and the two language labels in the design font at 96 DPI, and its line height.
TFormMeasures DesignMeasures(int dpi)
{
    return TFormMeasures{{ScaleToDpi(47, dpi), ScaleToDpi(96, dpi), ScaleToDpi(106, dpi)}, ScaleToDpi(13, dpi)};
}

bool Overlap(const TPlace& a, const TPlace& b)
{
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

bool Inside(const TPlace& place, int width, int height)
{
    return place.Left >= 0 && place.Top >= 0 && place.Width > 0 && place.Height > 0 &&
           place.Left + place.Width <= width && place.Top + place.Height <= height;
}

TEST(MainFormPlaces, AtTheDesignSizeAreTheDesignsPlaces)
{
    const TMainFormPlaces places = MainFormPlaces(kClientWidth, kClientHeight, 96, DesignMeasures(96));
    EXPECT_EQ(places.DirectoryEdit, (TPlace{64, 8, 250, 21}));
    EXPECT_EQ(places.SelDirButton, (TPlace{314, 8, 23, 21}));
    EXPECT_EQ(places.ComboBox1, (TPlace{128, 40, 209, 250}));
    EXPECT_EQ(places.ComboBox2, (TPlace{128, 64, 209, 250}));
    EXPECT_EQ(places.CloseButton, (TPlace{352, 8, 75, 23}));
    EXPECT_EQ(places.RefreshButton, (TPlace{352, 36, 75, 23}));
    EXPECT_EQ(places.AboutButton, (TPlace{352, 64, 75, 23}));
    EXPECT_EQ(places.Labels[2], (TPlace{8, 67, 106, 13}));
    EXPECT_EQ(places.StatusLine, (TPlace{8, 350 - 8 - 13, 419, 13}));
    EXPECT_EQ(places.PageControl, (TPlace{8, 96, 419, 350 - 8 - 13 - 4 - 96}));
}

// At every DPI that Windows offers, the window opens at the design's size scaled, and there and at its
// smallest size no two controls overlap and none leaves the client area.
TEST(MainFormPlaces, NoControlOverlapsAnotherAtAnyDpiFromTheSmallestSizeUp)
{
    for (const int dpi : {96, 120, 144, 192}) {
        const TFormMeasures measures = DesignMeasures(dpi);
        const TClientSize smallest = MinimumClientSize(dpi, measures);
        const struct {
            int Width, Height;
        } sizes[] = {{ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi)},
                     {smallest.Width, smallest.Height},
                     {ScaleToDpi(1200, dpi), ScaleToDpi(900, dpi)}};
        for (const auto size : sizes) {
            const TMainFormPlaces p = MainFormPlaces(size.Width, size.Height, dpi, measures);
            // The open lists reach below their closed place: only their closed height counts.
            TPlace combo1 = p.ComboBox1, combo2 = p.ComboBox2;
            combo1.Height = combo2.Height = p.DirectoryEdit.Height;
            const std::vector<TPlace> all = {p.Labels[0],     p.Labels[1],   p.Labels[2],   p.DirectoryEdit,
                                             p.SelDirButton,  combo1,        combo2,        p.CloseButton,
                                             p.RefreshButton, p.AboutButton, p.PageControl, p.StatusLine};
            for (size_t i = 0; i < all.size(); ++i) {
                EXPECT_TRUE(Inside(all[i], size.Width, size.Height)) << dpi << " dpi, control " << i;
                for (size_t j = i + 1; j < all.size(); ++j)
                    EXPECT_FALSE(Overlap(all[i], all[j])) << dpi << " dpi, controls " << i << " and " << j;
            }
            EXPECT_GE(p.DirectoryEdit.Width, ScaleToDpi(100, dpi)) << dpi;
            // The buttons keep the right margin, the pages the margins on both sides.
            EXPECT_EQ(p.CloseButton.Left + p.CloseButton.Width, size.Width - Margin(8, dpi)) << dpi;
            EXPECT_EQ(p.PageControl.Left + p.PageControl.Width, size.Width - Margin(8, dpi)) << dpi;
        }
    }
}

TEST(MainFormPlaces, FieldsWidenWithTheWindowAndMakeRoomForALongerLabel)
{
    const TMainFormPlaces narrow = MainFormPlaces(435, 350, 96, DesignMeasures(96));
    const TMainFormPlaces wide = MainFormPlaces(635, 350, 96, DesignMeasures(96));
    EXPECT_EQ(wide.DirectoryEdit.Width, narrow.DirectoryEdit.Width + 200);
    EXPECT_EQ(wide.ComboBox2.Width, narrow.ComboBox2.Width + 200);
    EXPECT_EQ(wide.SelDirButton.Left, narrow.SelDirButton.Left + 200);
    TFormMeasures wideFont = DesignMeasures(96);
    wideFont.LabelWidths[2] = 150;
    const TMainFormPlaces moved = MainFormPlaces(435, 350, 96, wideFont);
    EXPECT_EQ(moved.ComboBox1.Left, 8 + 150 + 6);
    EXPECT_EQ(moved.ComboBox2.Left + moved.ComboBox2.Width, narrow.ComboBox2.Left + narrow.ComboBox2.Width);
}

TEST(MinimumClientSize, IsTheDesignsSmallestWindowAt96DpiOrLessAndGrowsWithTheDpi)
{
    const TClientSize at96 = MinimumClientSize(96, DesignMeasures(96));
    EXPECT_LE(at96.Width, kMinimumOuterWidth);
    EXPECT_LE(at96.Height, kMinimumOuterHeight);
    const TClientSize at192 = MinimumClientSize(192, DesignMeasures(192));
    EXPECT_GE(at192.Width, 2 * at96.Width - 2);
    EXPECT_GE(at192.Height, 2 * at96.Height - 2);
}

// The About box's texts in the design fonts: all fit the design's labels.
TInfoMeasures SmallTexts() { return TInfoMeasures{{80, 22}, {60, 13}, {150, 13}}; }

TEST(InfoFormPlaces, TextsThatFitKeepTheDesignsPlacesScaledToTheDpi)
{
    const TInfoFormPlaces one = InfoFormPlaces(96, SmallTexts(), false);
    EXPECT_EQ(one.Client.Width, 265);
    EXPECT_EQ(one.Client.Height, 149);
    EXPECT_EQ(one.IconImage, (TPlace{8, 8, 32, 32}));
    EXPECT_EQ(one.ProgramLabel, (TPlace{40, 16, 217, 25}));
    EXPECT_EQ(one.VersionLabel, (TPlace{40, 48, 217, 19}));
    EXPECT_EQ(one.CopyrightLabel, (TPlace{40, 80, 217, 17}));
    EXPECT_EQ(one.Bevel1, (TPlace{0, 112, 265, 2}));
    EXPECT_EQ(one.OKButton, (TPlace{100, 120, 73, 23}));
    EXPECT_EQ(InfoFormPlaces(96, SmallTexts(), true).CopyrightLabel, (TPlace{40, 72, 217, 33}));
    const TInfoFormPlaces at144 = InfoFormPlaces(144, SmallTexts(), false);
    EXPECT_EQ(at144.Client.Width, 398);
    EXPECT_EQ(at144.ProgramLabel, (TPlace{60, 24, 326, 38}));
    EXPECT_EQ(at144.OKButton, (TPlace{150, 180, 110, 35}));
}

// A text that needs more room than its label has: every label takes the widest text's width and the box
// widens with them, OK staying centred; a taller text moves what lies below it down. Each case checks that
// every text fits its label, the labels keep their order without overlapping, and all lies inside the box.
TEST(InfoFormPlaces, LabelsGrowToTheirTextsAndTheBoxWithThem)
{
    const struct {
        const char* Name;
        int Dpi;
        TInfoMeasures Texts;
        bool TwoLines;
        int Width, Height;  // the client area expected
    } cases[] = {
        {"a wide name", 96, {{300, 22}, {60, 13}, {150, 13}}, false, 265 + 83, 149},
        {"a tall name", 96, {{80, 30}, {60, 13}, {150, 13}}, false, 265, 149 + 5},
        {"every label taller", 96, {{80, 27}, {60, 21}, {150, 20}}, false, 265, 149 + 2 + 2 + 3},
        {"two lines, taller", 96, {{80, 22}, {60, 13}, {150, 40}}, true, 265, 149 + 7},
        {"the larger font at 144 DPI", 144, {{250, 34}, {60, 31}, {340, 19}}, false, 398 + 14, 224 + 2},
    };
    for (const auto& c : cases) {
        const TInfoFormPlaces p = InfoFormPlaces(c.Dpi, c.Texts, c.TwoLines);
        EXPECT_EQ(p.Client.Width, c.Width) << c.Name;
        EXPECT_EQ(p.Client.Height, c.Height) << c.Name;
        const TPlace* labels[3] = {&p.ProgramLabel, &p.VersionLabel, &p.CopyrightLabel};
        const TClientSize* texts[3] = {&c.Texts.Program, &c.Texts.Version, &c.Texts.Copyright};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(labels[i]->Width, texts[i]->Width) << c.Name << ", label " << i;
            EXPECT_GE(labels[i]->Height, texts[i]->Height) << c.Name << ", label " << i;
            EXPECT_TRUE(Inside(*labels[i], p.Client.Width, p.Client.Height)) << c.Name << ", label " << i;
            EXPECT_EQ(labels[i]->Left + labels[i]->Width, p.Client.Width - Margin(8, c.Dpi)) << c.Name;
        }
        EXPECT_LE(p.ProgramLabel.Top + p.ProgramLabel.Height, p.VersionLabel.Top) << c.Name;
        EXPECT_LE(p.VersionLabel.Top + p.VersionLabel.Height, p.CopyrightLabel.Top) << c.Name;
        EXPECT_LE(p.CopyrightLabel.Top + p.CopyrightLabel.Height, p.Bevel1.Top) << c.Name;
        EXPECT_EQ(p.Bevel1.Width, p.Client.Width) << c.Name;
        EXPECT_LT(p.Bevel1.Top, p.OKButton.Top) << c.Name;
        EXPECT_TRUE(Inside(p.OKButton, p.Client.Width, p.Client.Height)) << c.Name;
        EXPECT_LE(std::abs(2 * p.OKButton.Left + p.OKButton.Width - p.Client.Width), ScaleToDpi(10, c.Dpi))
            << c.Name << ": OK off centre";
        EXPECT_EQ(p.Client.Height - (p.OKButton.Top + p.OKButton.Height), ScaleToDpi(6, c.Dpi)) << c.Name;
    }
}

TEST(InfoFormPlaces, ATextWiderThanTheWidestLabelIsCutThereNotWrapped)
{
    const TInfoFormPlaces p = InfoFormPlaces(96, {{5000, 22}, {60, 13}, {150, 13}}, false);
    EXPECT_EQ(p.ProgramLabel.Width, kInfoWidestLabel);
    EXPECT_EQ(p.ProgramLabel.Height, 25);
    EXPECT_EQ(p.Client.Width, 265 - 217 + kInfoWidestLabel);
    EXPECT_EQ(InfoFormPlaces(192, {{5000, 44}, {60, 26}, {150, 26}}, false).ProgramLabel.Width, 2 * kInfoWidestLabel);
}

}  // namespace
