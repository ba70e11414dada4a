#include "tools/picture_generator/synth_pictures.h"

#include "synth/resources/synth_picture_table.h"
#include "tools/picture_generator/synth_controls.h"
#include "tools/picture_generator/synth_face.h"

#include <string>

namespace pictures
{

namespace
{

using namespace synth;

Canvas Draw(const Fonts& f, const Canvas& faceA, const Canvas& faceB, int id)
{
    const auto crop = [](const Canvas& face, const Rect& r)
    {
        return Crop(face, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                    static_cast<int>(r.bottom));
    };
    const std::vector<Wave> oscillatorWaves = {Wave::Sine,   Wave::Saw,       Wave::Triangle,
                                               Wave::Pulse,  Wave::HalfPulse, Wave::QuarterPulse,
                                               Wave::TriSaw, Wave::Noise};
    const std::vector<Wave> lfoWaves = {Wave::Sine,   Wave::Saw,        Wave::Ramp,         Wave::Triangle,
                                        Wave::Pulse,  Wave::HalfPulse,  Wave::QuarterPulse, Wave::TriSaw,
                                        Wave::Lorenz, Wave::SampleHold, Wave::Random};
    static const char* const kTabs[] = {"ARPEGGIATOR", "DISTORTION", "PHASER", "CHORUS",
                                        "EQ",          "DELAY",      "REVERB", "COMPRESSOR"};
    switch (id)
    {
    case 10001:
        return faceA;
    case 10002:
        return KnobStrip(18, 63, true);
    case 10004:
        return SliderHandle();
    case 10005:
        return ReadoutStrip(f, 34, 22, Numbers(-7, 7, true), 10);
    case 10006:
        return ReadoutStrip(f, 34, 22, Numbers(-3, 3, true), 10);
    case 10007:
        return Lamp();
    case 10008:
        return WaveStrip(37, 20, oscillatorWaves);
    case 10009:
        return KnobStrip(31, 63, false);
    case 10010:
        return ReadoutStrip(f, 34, 22, Numbers(0, 8, false), 10);
    case 10011:
        return ReadoutStrip(f, 34, 22, Numbers(0, 16, false), 10);
    case 10012:
        return SegmentSwitch(f, 109, 23, "PART A", "PART B", 8);
    case 10013:
        return Lever();
    case 10014:
        return FilterTypeStrip(37, 20);
    case 10015:
        return ReadoutStrip(f, 34, 22, {"A", "A+B", "NONE"}, 9);
    case 10016:
        return RoutingStrip(f, "A", "B");
    case 10017:
        return ReadoutStrip(f, 34, 22, {"B", "B+A", "NONE"}, 9);
    case 10018:
        return RoutingStrip(f, "B", "A");
    case 10019:
        return crop(faceB, kOscViewRect);
    case 10020:
        return crop(faceB, kFilterViewRect);
    case 10021:
    case 10040:
        return KnobStrip(41, 63, false);
    case 10022:
        return Meter();
    case 10031:
        return CheckBox();
    case 10041:
        return BlackKey();
    case 10042:
        return WhiteKey(19, 0, 9);
    case 10043:
        return WhiteKey(18, 3, 4);
    case 10044:
        return WhiteKey(19, 3, 7);
    case 10045:
        return WhiteKey(19, 5, 6);
    case 10046:
        return WhiteKey(19, 7, 0);
    case 10047:
        return WaveStrip(37, 20, lfoWaves);
    case 10048:
        return ReadoutStrip(f, 34, 22, Numbers(1, 24, false), 10);
    case 10049:
        return Wheel();
    case 10050:
        return ReadoutStrip(f, 32, 24, Numbers(1, 4, false), 11);
    case 10051:
        return ReadoutStrip(f, 32, 24, Numbers(1, 16, false, true), 11);
    case 10052:
        return SegmentSwitch(f, 26, 13, "1", "2", 7.5);
    case 10053:
        return HoldCell();
    case 10054:
        return ReadoutStrip(f, 19, 12, Numbers(-24, 24, true), 7.5);
    case 10055:
        return ReadoutStrip(f, 19, 12, Numbers(1, 127, false, true), 7.5);
    case 10056:
        return LetterButton(f, 13, 13, "C", 8);
    case 10057:
        return LetterButton(f, 13, 13, "P", 8);
    case 10058:
        return LetterButton(f, 11, 10, "C", 7);
    case 10059:
        return LetterButton(f, 11, 10, "P", 7);
    case 10060:
        return TriangleButton(15, 9, true);
    case 10061:
        return TriangleButton(15, 10, false);
    case 10062:
    case 10063:
    case 10064:
        return LetterButton(f, 16, 19, std::to_string(id - 10061), 9);
    case 10065:
        return LetterButton(f, 17, 19, "4", 9);
    case 10066:
        return RenameSwitch();
    case 10068:
        return LinkText(f);
    case 10073:
        return SegmentSwitch(f, 84, 21, "1-POLE", "2-POLE", 7.5);
    default:
        break;
    }
    if (id >= 10023 && id <= 10030)
        return PageTab(f, kTabs[id - 10023]);
    if (id >= 10032 && id <= 10039)
        return PageBackground(f, faceA, static_cast<Page>(id - 10032));
    if (id == 10067)
        return PageBackground(f, faceA, Page::About);
    return Canvas(0, 0);
}

} // namespace

std::vector<Picture> SynthPictures(const Fonts& f)
{
    const Canvas faceA = Face(f, Part::A);
    const Canvas faceB = Face(f, Part::B);
    std::vector<Picture> list;
    for (const OSVEL::SynthPictureSpec& spec : OSVEL::kSynthPictures)
        list.push_back({std::to_string(spec.id) + ".png", Draw(f, faceA, faceB, spec.id), spec.opaque});
    return list;
}

} // namespace pictures
