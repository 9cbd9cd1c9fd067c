// The widget gallery page and its images.
#include "ui/WidgetGallery.h"

#include "platform/desktop/ImageDecoder.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIOptionSpinner.h"
#include "ui/UIPicture.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

#include <filesystem>
#include <initializer_list>
#include <vector>

namespace {

// A strip of frames across and rows down, each filled with its colour and framed darker.
bool WriteStrip(const std::filesystem::path& file, int frameWidth, int frameHeight, int rows,
                std::initializer_list<uint32_t> colours)
{
    // Integer division: the colour count should be a multiple of rows. arrows.pic has 8 colours in
    // 2 rows, giving 4 frames across and a 48 x 24 image.
    const int frames = static_cast<int>(colours.size()) / rows;
    const int width = frameWidth * frames;
    const int height = frameHeight * rows;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    int index = 0;
    for (uint32_t colour : colours) {
        // Frames are laid out row by row: in arrows.pic, colour 5 lands at fx = (5 % 4) * 12 = 12
        // and fy = (5 / 4) * 12 = 12.
        const int fx = (index % frames) * frameWidth;
        const int fy = (index / frames) * frameHeight;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x) {
                const bool edge = x == 0 || y == 0 || x == frameWidth - 1 || y == frameHeight - 1;
                // The one-pixel border keeps the top byte and clears the high bit of each of the
                // other three: 0xFF4060A0 becomes 0xFF406020.
                pixels[static_cast<size_t>(fy + y) * width + fx + x] = edge ? (colour & 0xFF7F7F7Fu) : colour;
            }
        ++index;
    }
    // Errors from creating the folder are ignored; only WritePng's result is returned.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // The row stride is width * 4 bytes, one 32-bit value per pixel.
    return plat::WritePng(file.string(), pixels.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                          width * 4);
}

} // namespace

bool CWidgetGallery::WriteImages(const std::string& folder)
{
    const std::filesystem::path g = std::filesystem::path(folder) / "Gallery";
    const uint32_t normal = 0xFF4060A0, hover = 0xFF5090E0, pressed = 0xFF203050, disabled = 0xFF808080;
    // With &= every image is still written after one fails, and the result is false if any write
    // failed.
    bool ok = true;
    ok &= WriteStrip(g / "frame.pic", 60, 60, 1, {0xFF30405A});
    // Four 60-pixel frames in the order normal, hover, pressed, disabled, which is why the golden
    // test expects a source left of 60 when hovered and 120 when pressed.
    ok &= WriteStrip(g / "button.pic", 60, 30, 1, {normal, hover, pressed, disabled});
    ok &= WriteStrip(g / "check.pic", 16, 16, 1, {0xFFE0E0E0, 0xFF40C040, 0xFFF0F0A0, 0xFF80E080, disabled});
    ok &= WriteStrip(g / "edit.pic", 120, 20, 1, {0xFF101010});
    ok &= WriteStrip(g / "list.pic", 120, 80, 1, {0xFF182028});
    ok &= WriteStrip(g / "track.pic", 12, 60, 1, {0xFF303030});
    ok &= WriteStrip(g / "thumb.pic", 12, 16, 1, {0xFFC0C0C0, disabled});
    ok &= WriteStrip(g / "arrows.pic", 12, 12, 2, {normal, hover, pressed, disabled, normal, hover, pressed, disabled});
    ok &= WriteStrip(g / "option.pic", 60, 20, 1, {normal, hover, pressed, disabled});
    ok &= WriteStrip(g / "picture.pic", 32, 32, 1, {0xFFC08040});
    return ok;
}

void CWidgetGallery::Build()
{
    m_bKeepImages = true;
    CreateRootWindow("gallery", -1, 0, 0, 0);
    // The window is sized to 400 x 300, the same area the golden test compares.
    m_pWindow->SetSize(400, 300);
    m_pFrame = AddFrame("bk", LoadImage("Gallery\\frame.pic"), 0, 0, 400, 300, 8, 8, true);
    const int button = LoadImage("Gallery\\button.pic");
    m_pButton = AddButton("but", button, 10, 10, -1, -1);
    // The second button shares the first one's image and name; names need not be unique here.
    m_pDisabledButton = AddButton("but", button, 80, 10, -1, -1);
    m_pDisabledButton->SetEnabled(false);
    m_pTextButton = AddTextButton("but", button, "OK", 10, 50, -1, -1);
    const int check = LoadImage("Gallery\\check.pic");
    m_pCheckBox = AddCheckBox("chk", check, 10, 95, "Check", -1);
    m_pRadio[0] = AddRadioButton("radio", check, 10, 120, "One", true, -1);
    m_pRadio[1] = AddRadioButton("radio", check, 10, 145, "Two", false, -1);
    m_pPicture = AddPicture("pic", LoadImage("Gallery\\picture.pic"), 150, 10);
    m_pLabel = AddLabel("lbl", 200, 10, 120, "A label that wraps its words", true);
    m_pEditBox = AddEditBox("edit", LoadImage("Gallery\\edit.pic"), 150, 70, "Edit me", -1);
    m_pScrollBar = AddScrollBar("scroll", LoadImage("Gallery\\track.pic"), LoadImage("Gallery\\thumb.pic"),
                                LoadImage("Gallery\\arrows.pic"), 280, 100, 0, 0, 1, true);
    // The list margins are set just before AddListBox; with them the 80-pixel list image shows 7
    // rows in the golden test.
    m_nListMarginX = 4;
    m_nListMarginY = 4;
    // The list box takes m_pScrollBar, so the scroll bar has to be created first.
    m_pListBox = AddListBox("list", LoadImage("Gallery\\list.pic"), 150, 100, m_pScrollBar, -1);
    for (const char* item : {"Apple", "Pear", "Plum", "Fig", "Lime", "Kiwi", "Date", "Yuzu"})
        m_pListBox->AddItem(item, 0);
    // The option spinner reuses arrows.pic for its arrows.
    m_pOption = AddOptionSpinner("opt", 10, 200, LoadImage("Gallery\\option.pic"), LoadImage("Gallery\\arrows.pic"),
                                 4, -1, -1);
    for (const char* item : {"Low", "Medium", "High"})
        m_pOption->AddItem(item, 0);
}
