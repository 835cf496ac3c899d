#pragma once

// Random well-formed melodies for property tests: every token shape, duration, octave, with rests,
// dots and sharps, spread over lines with spaces and CR LF line breaks between the tokens.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace tecloria::testing {

class MelodyGenerator {
public:
    explicit MelodyGenerator(unsigned seed) : rng_(seed) {}

    std::u32string Melody() {
        const std::size_t tokens = Pick(20) == 0 ? Pick(300) : Pick(30);
        std::u32string melody(Pick(kEnds));
        for (std::size_t i = 0; i < tokens; ++i) {
            if (i > 0) melody += Pick(kBetween);
            melody += Token();
        }
        melody += Pick(kEnds);
        return melody;
    }

    // One well-formed token.
    std::u32string Token() {
        std::u32string token(Pick(kDurations));
        switch (Pick(5)) {
            case 0:  // D -
                return token + U"-";
            case 1:  // D N O
                break;
            case 2:  // D # N O
                token += U"#";
                break;
            case 3:  // D . N O
                token += U".";
                break;
            case 4:  // D . # N O
                token += U".#";
                break;
        }
        token.push_back(U"abcdefg"[Pick(7)]);
        token.push_back(U"123"[Pick(3)]);
        return token;
    }

    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

private:
    static constexpr std::u32string_view kDurations[] = {U"1", U"2", U"4", U"8", U"16", U"32"};
    static constexpr std::u32string_view kBetween[] = {
        U" ",      U" ",        U" ",         U"  ",    U"   ",         U" \r\n",     U" \r\n",
        U" \r\n ", U"  \r\n  ", U" \r\n\r\n", U"\r\n ", U" \r\n \r\n ", U"\r\n \r\n",
    };
    static constexpr std::u32string_view kEnds[] = {U"",     U"",      U" ",     U"   ",
                                                    U"\r\n", U" \r\n", U"\r\n ", U" \r\n\r\n"};

    template <std::size_t N>
    std::u32string_view Pick(const std::u32string_view (&choices)[N]) {
        return choices[Pick(N)];
    }

    std::mt19937 rng_;
};

}  // namespace tecloria::testing
