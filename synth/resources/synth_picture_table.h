#pragma once
// Every picture the synthesizer's editor loads by resource id, with the size its views are laid
// out for. Frames of equal height are stacked top first; a control's rectangle is one frame.
// Ids 10003 and 10069 to 10072 are used by no view and are not in the library.
// tools/picture_generator draws each of them; the tests check the embedded pictures against it.

#include <cstdint>

namespace OSVEL
{

struct SynthPictureSpec
{
    int32_t id;
    int32_t width;
    int32_t height;
    int32_t frames;
    bool opaque; // drawn without an alpha channel
    const char* what;
};

constexpr SynthPictureSpec kSynthPictures[] = {
    {10001, 908, 591, 1, true, "main background: part A panels, top bar, mixer, modulation, keyboard bed"},
    {10002, 18, 1134, 63, false, "small fine-tune knob"},
    {10004, 26, 20, 1, false, "slider handle"},
    {10005, 34, 330, 15, false, "note offset read-out -7 ... +7"},
    {10006, 34, 154, 7, false, "octave read-out -3 ... +3"},
    {10007, 30, 52, 2, false, "lamp button, off and lit"},
    {10008, 37, 160, 8, false, "oscillator waveform read-out"},
    {10009, 31, 1953, 63, false, "small knob"},
    {10010, 34, 198, 9, false, "unison voice count read-out 0 ... 8"},
    {10011, 34, 374, 17, false, "polyphony read-out 0 ... 16"},
    {10012, 109, 46, 2, false, "part switch, part A and part B"},
    {10013, 24, 64, 2, false, "two-position lever, down and up"},
    {10014, 37, 80, 4, false, "filter type: flat, low-pass, band-pass, high-pass"},
    {10015, 34, 66, 3, false, "part A filter input: A, A+B, none"},
    {10016, 58, 90, 3, false, "part A routing picture"},
    {10017, 34, 66, 3, false, "part B filter input: B, B+A, none"},
    {10018, 58, 90, 3, false, "part B routing picture"},
    {10019, 847, 108, 1, true, "part B oscillator panel"},
    {10020, 215, 118, 1, true, "part B filter panel"},
    {10021, 41, 2583, 63, false, "large knob"},
    {10022, 30, 1243, 11, false, "output meter: column of 10 lamps, 0 ... 10 lit"},
    {10023, 75, 34, 2, false, "page tab: Arp"},
    {10024, 75, 34, 2, false, "page tab: Distortion"},
    {10025, 75, 34, 2, false, "page tab: Phaser"},
    {10026, 75, 34, 2, false, "page tab: Chorus"},
    {10027, 75, 34, 2, false, "page tab: EQ"},
    {10028, 75, 34, 2, false, "page tab: Delay"},
    {10029, 75, 34, 2, false, "page tab: Reverb"},
    {10030, 75, 34, 2, false, "page tab: Compressor"},
    {10031, 18, 37, 2, false, "check box, empty and ticked (last row never shown)"},
    {10032, 230, 114, 1, false, "arpeggiator page"},
    {10033, 138, 96, 1, false, "distortion page"},
    {10034, 230, 126, 1, false, "phaser page"},
    {10035, 215, 120, 1, false, "chorus page"},
    {10036, 230, 100, 1, false, "EQ page"},
    {10037, 236, 120, 1, false, "delay page"},
    {10038, 195, 125, 1, false, "reverb page"},
    {10039, 222, 70, 1, false, "compressor page"},
    {10040, 41, 2583, 63, false, "effect knob"},
    {10041, 12, 102, 2, false, "black key"},
    {10042, 19, 158, 2, false, "white key C and F"},
    {10043, 18, 158, 2, false, "white key D"},
    {10044, 19, 158, 2, false, "white key G"},
    {10045, 19, 158, 2, false, "white key A"},
    {10046, 19, 158, 2, false, "white key E and B"},
    {10047, 37, 220, 11, false, "LFO waveform read-out"},
    {10048, 34, 528, 24, false, "pitch-bend range read-out 1 ... 24"},
    {10049, 29, 4725, 63, false, "wheel"},
    {10050, 32, 96, 4, false, "arpeggiator octave read-out 1 ... 4"},
    {10051, 32, 408, 17, false, "arpeggiator wrap read-out: dash, 1 ... 16"},
    {10052, 26, 26, 2, false, "step page switch, page 1 and page 2 marked"},
    {10053, 20, 22, 2, false, "hold cell, empty and tied"},
    {10054, 19, 588, 49, false, "transpose read-out -24 ... +24"},
    {10055, 19, 1536, 128, false, "velocity read-out: dash, 1 ... 127"},
    {10056, 13, 26, 2, false, "small copy button (effect pages)"},
    {10057, 13, 26, 2, false, "small paste button (effect pages)"},
    {10058, 11, 20, 2, false, "small copy button"},
    {10059, 11, 20, 2, false, "small paste button"},
    {10060, 15, 18, 2, false, "previous program button"},
    {10061, 15, 20, 2, false, "next program button"},
    {10062, 16, 38, 2, false, "bank button 1"},
    {10063, 16, 38, 2, false, "bank button 2"},
    {10064, 16, 38, 2, false, "bank button 3"},
    {10065, 17, 38, 2, false, "bank button 4"},
    {10066, 15, 38, 2, false, "rename switch"},
    {10067, 192, 120, 1, false, "about page: the plug-in's name and credits"},
    {10068, 140, 26, 2, false, "web address link, normal and highlighted"},
    {10073, 84, 42, 2, false, "EQ mode switch, 1-pole and 2-pole"},
};

} // namespace OSVEL
