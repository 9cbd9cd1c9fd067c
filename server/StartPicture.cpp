// Drawing of a puzzle's start from its level file and dock layout, with plain shapes.
#include "StartPicture.h"

#include "puzzle/PuzzleLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace exchange_server {

namespace {

// A level x of 400 becomes picture column 200.
constexpr float kScale = 0.5f;      // picture pixels to a level pixel
constexpr int kHeight = 140;
constexpr int kShore = 50;           // top of the land and water
// Marks are centred on row 80 with radius 8, the boat spans rows 82 to 94, and each pier spans
// rows 90 to 94.
constexpr int kUnitY = 80;           // centre of a unit's shape
constexpr int kUnitRadius = 8;
constexpr uint32_t kSky = 0xD6ECF7;
constexpr uint32_t kLand = 0x8DBF68;
constexpr uint32_t kWater = 0x3F82C0;
constexpr uint32_t kPier = 0x9A6B3E;
constexpr uint32_t kBoat = 0x6B4423;
constexpr uint32_t kSeat = 0xC9A36B;

// Ten colours far enough apart to tell on land; four shapes make forty marks.
constexpr uint32_t kColours[] = {0xD62828, 0xF2F2F2, 0xF4A300, 0x5E3C99, 0x1B1B1B,
                                 0xE377C2, 0x00A6A6, 0x8C564B, 0xFFE14D, 0x2F5FD0};
// UnitKinds steps through the shapes only after all ten colours are used.
constexpr MarkShape kShapes[] = {MarkShape::Circle, MarkShape::Square, MarkShape::Triangle, MarkShape::Diamond};
constexpr int kColourCount = static_cast<int>(sizeof(kColours) / sizeof(kColours[0]));

// Strips the folder (either slash) and the last ending: "units\Fox.type" gives "Fox". A dot at
// position 0 keeps ".x" whole.
std::string TypeName(const std::string& typeFile)
{
    size_t start = typeFile.find_last_of("\\/");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name = typeFile.substr(start);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The cast to unsigned char keeps bytes above 127 valid for tolower. "fox" and "Fox" count as one
// kind.
bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Scales each channel to 11/20, giving the outline colour: 0xD6 (214) becomes 214·11/20 = 117
// (0x75).
uint32_t Darker(uint32_t rgb)
{
    const auto part = [&](int shift) { return ((rgb >> shift) & 0xFF) * 11 / 20; };
    return part(16) << 16 | part(8) << 8 | part(0);
}

// dx and dy are measured from the centre, with y growing downward. The triangle's half-width grows
// from 0 at dy = -r to r at dy = +r.
bool Inside(MarkShape shape, float dx, float dy, float r)
{
    switch (shape) {
    case MarkShape::Circle: return dx * dx + dy * dy <= r * r;
    case MarkShape::Square: return std::fabs(dx) <= r * 0.85f && std::fabs(dy) <= r * 0.85f;
    case MarkShape::Triangle: // point up, base at +r
        return dy <= r && dy >= -r && std::fabs(dx) <= (dy + r) * 0.5f;
    case MarkShape::Diamond: return std::fabs(dx) + std::fabs(dy) <= r;
    }
    return false;
}

// Scans a square of side 2r+3 around the centre. Points within r-1.2 take the fill colour, and the
// ring out to r takes the darker edge, about one pixel wide.
void DrawMark(RGB_IMAGE& image, int cx, int cy, const UNIT_KIND& kind)
{
    const float r = kUnitRadius;
    const uint32_t edge = Darker(kind.nColour);
    for (int y = cy - kUnitRadius - 1; y <= cy + kUnitRadius + 1; ++y)
        for (int x = cx - kUnitRadius - 1; x <= cx + kUnitRadius + 1; ++x) {
            const float dx = static_cast<float>(x - cx);
            const float dy = static_cast<float>(y - cy);
            if (Inside(kind.shape, dx, dy, r - 1.2f))
                image.Set(x, y, kind.nColour);
            else if (Inside(kind.shape, dx, dy, r))
                image.Set(x, y, edge);
        }
}

// lround rounds halves away from zero: level x 45 becomes 22.5, then 23.
int Px(float levelX) { return static_cast<int>(std::lround(levelX * kScale)); }

} // namespace

// The names match the CSS classes .circle, .triangle and .diamond in the page style. "square" has
// no rule, so it stays the plain box.
const char* ShapeName(MarkShape shape)
{
    switch (shape) {
    case MarkShape::Circle: return "circle";
    case MarkShape::Square: return "square";
    case MarkShape::Triangle: return "triangle";
    case MarkShape::Diamond: return "diamond";
    }
    return "circle";
}

// Units with a negative place are skipped. A repeated type only raises nCount. A new type takes
// colour index%10 and shape (index/10)%4, so the 41st kind wraps back to the first colour and
// circle.
std::vector<UNIT_KIND> UnitKinds(const LEVEL_FILE& level)
{
    std::vector<UNIT_KIND> kinds;
    for (const LEVEL_RECORD& unit : level.Records) {
        if (unit.nPlace < 0)
            continue;
        const std::string name = TypeName(unit.strTypeFile);
        auto found = std::find_if(kinds.begin(), kinds.end(), [&](const UNIT_KIND& k) { return SameNoCase(k.strName, name); });
        if (found != kinds.end()) {
            ++found->nCount;
            continue;
        }
        const int index = static_cast<int>(kinds.size());
        UNIT_KIND kind;
        kind.strName = name;
        kind.nCount = 1;
        kind.nColour = kColours[index % kColourCount];
        kind.shape = kShapes[(index / kColourCount) % 4];
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Painted in layers from back to front: sky, land, rivers, piers, boat, then the marks over them.
// The width is the layout's width scaled.
RGB_IMAGE DrawStartPicture(const LEVEL_FILE& level, int layoutIndex)
{
    const PUZZLE_LAYOUT& layout = GetLayout(layoutIndex);
    RGB_IMAGE image(Px(static_cast<float>(layout.nWidth)), kHeight, kSky);
    image.FillRect(0, kShore, image.nWidth, kHeight, kLand);
    // River k runs between docks 2k and 2k+1.
    for (int d = 0; d + 1 < layout.nDocks; d += 2)
        image.FillRect(Px(static_cast<float>(layout.Docks[d].nX) + 12.0f), kShore,
                       Px(static_cast<float>(layout.Docks[d + 1].nX) - 12.0f), kHeight, kWater);
    for (int d = 0; d < layout.nDocks; ++d) {
        const DOCK_INFO& dock = layout.Docks[d];
        // The pier runs the length of all places from the dock toward the far end, with 20 level
        // pixels beyond each end. min and max keep left below right on either side of a river.
        const float length = kPlaceSpacing * static_cast<float>(layout.nPlaces);
        const float far = dock.nSide == kSideRiverLeft ? static_cast<float>(dock.nX) + length - 20.0f
                                                       : static_cast<float>(dock.nX) - length + 20.0f;
        const int left = Px(std::min(static_cast<float>(dock.nX) - 20.0f, far));
        const int right = Px(std::max(static_cast<float>(dock.nX) + 20.0f, far));
        image.FillRect(left, kUnitY + kUnitRadius + 2, right, kUnitY + kUnitRadius + 6, kPier);
    }
    // The boat waits at the first dock's stop, its seats in a row.
    const DOCK_INFO& first = layout.Docks[0];
    const int seatWidth = 18;
    // The boat starts 4 pixels left of the stop. Each seat takes 18 pixels and the boat adds 10,
    // so 2 seats make it 46 pixels wide. Each seat is 13 pixels, starting 6 pixels in.
    const int boatLeft = Px(static_cast<float>(first.nStopX)) - 4;
    const int boatRight = boatLeft + layout.nSeats * seatWidth + 10;
    image.FillRect(boatLeft, kUnitY + 2, boatRight, kUnitY + 14, kBoat);
    for (int s = 0; s < layout.nSeats; ++s)
        image.FillRect(boatLeft + 6 + s * seatWidth, kUnitY + 5, boatLeft + 6 + s * seatWidth + seatWidth - 5,
                       kUnitY + 10, kSeat);

    // Every record with nPlace >= 0 has a kind, and the filter below is stricter, so the search
    // below always finds one.
    const std::vector<UNIT_KIND> kinds = UnitKinds(level);
    for (const LEVEL_RECORD& unit : level.Records) {
        // Records with a dock outside the layout or a place at or beyond kMaxPlaces are skipped,
        // so Docks is indexed only in range.
        if (unit.nPlace < 0 || unit.nDock < 0 || unit.nDock >= layout.nDocks || unit.nPlace >= kMaxPlaces)
            continue;
        const std::string name = TypeName(unit.strTypeFile);
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const UNIT_KIND& k) { return SameNoCase(k.strName, name); });
        const DOCK_INFO& dock = layout.Docks[unit.nDock];
        const float offset = kPlaceSpacing * static_cast<float>(unit.nPlace);
        // Places count away from the dock toward increasing x for a river-left dock, and toward
        // decreasing x otherwise.
        const float x = static_cast<float>(dock.nX) + (dock.nSide == kSideRiverLeft ? offset : -offset);
        DrawMark(image, Px(x), kUnitY, *kind);
    }
    return image;
}

} // namespace exchange_server
