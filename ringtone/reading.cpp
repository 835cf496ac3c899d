/*
 * Words the remarks shared by the readers and delivers them: a RemarkList gathers them in the
 * order found, and MoveInto sorts them by position into the reading and leaves the list empty.
 */
#include <ringtone/reading.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace tecloria::ringtone {

std::ostream& operator<<(std::ostream& os, const Remark& remark) {
    return os << '[' << remark.position << '+' << remark.length << "] " << remark.text;
}

std::string Quote(std::u32string_view piece) {
    constexpr std::size_t kLongest = 12;
    return composer::Excerpt(piece, kLongest);
}

std::string BeyondCapacity(std::string_view whole, std::size_t symbols) {
    // Unsigned, so without the test a tune within capacity would wrap round to a huge count; 51
    // symbols leave 1, worded in the singular below.
    const std::size_t left = symbols > composer::kCapacity ? symbols - composer::kCapacity : 0;
    return "El teléfono guarda " + std::to_string(composer::kCapacity) + " notas y silencios; " +
           std::string(whole) + " tiene " + std::to_string(symbols) + ": " +
           (left == 1 ? std::string("la última no se guardará")
                      : "las " + std::to_string(left) + " últimas no se guardarán");
}

void RemarkList::MoveInto(Reading& reading) { MoveInto(reading.remarks, reading.remarksLeftOut); }

void RemarkList::MoveInto(std::vector<Remark>& remarks, std::size_t& leftOut) {
    // Stable, so remarks on the same position stay in the order they were added.
    std::stable_sort(kept_.begin(), kept_.end(),
                     [](const Remark& a, const Remark& b) { return a.position < b.position; });
    remarks = std::move(kept_);
    leftOut = leftOut_;
    // A moved-from vector's contents are unspecified; clearing makes the list reusable.
    kept_.clear();
    leftOut_ = 0;
}

}  // namespace tecloria::ringtone
