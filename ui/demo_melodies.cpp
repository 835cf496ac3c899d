#include <ui/demo_melodies.h>

namespace tecloria {

namespace {

// Beethoven, Ninth Symphony (1824): the two opening phrases of the Ode to Joy in D major, with a
// breath between them; the first phrase ends on the dotted sharp F of "E - F# F#. E E".
constexpr std::u16string_view kHimnoDeLaAlegria =
    u"4#f2 4#f2 4g2 4a2 4a2 4g2 4#f2 4e2 4d2 4d2 4e2 4#f2 4.#f2 8e2 2e2 4- "
    u"4#f2 4#f2 4g2 4a2 4a2 4g2 4#f2 4e2 4d2 4d2 4e2 4#f2 4.e2 8d2 2d2";

// Beethoven, Bagatelle in A minor WoO 59 (1810): the opening theme in sixteenths, with its
// D sharp and G sharp, the short rests after each eighth and the first ending on a dotted A.
constexpr std::u16string_view kParaElisa =
    u"16e2 16#d2 16e2 16#d2 16e2 16b1 16d2 16c2 8a1 16- 16c1 16e1 16a1 8b1 16- 16e1 16#g1 16b1 "
    u"8c2 16- 16e1 16e2 16#d2 16e2 16#d2 16e2 16b1 16d2 16c2 8a1 16- 16c1 16e1 16a1 8b1 16- "
    u"16e1 16c2 16b1 4.a1";

// Mildred and Patty Hill, "Good Morning to All" (1893), sung everywhere as the birthday song:
// the whole tune in G major, climbing from the second octave into the third.
constexpr std::u16string_view kCumpleanosFeliz =
    u"8.d2 16d2 4e2 4d2 4g2 2#f2 8.d2 16d2 4e2 4d2 4a2 2g2 8.d2 16d2 4d3 4b2 4g2 4#f2 4e2 "
    u"8.c3 16c3 4b2 4g2 4a2 2.g2";

constexpr std::array<DemoMelody, kDemoMelodyCount> kDemoMelodies{{
    {u"Himno de la alegría", kHimnoDeLaAlegria},
    {u"Para Elisa", kParaElisa},
    {u"Cumpleaños feliz", kCumpleanosFeliz},
}};

}  // namespace

const std::array<DemoMelody, kDemoMelodyCount>& DemoMelodies() { return kDemoMelodies; }

}  // namespace tecloria
