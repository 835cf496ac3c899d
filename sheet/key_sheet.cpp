/*
 * Lays out a melody's steps as the rows and Spanish lines of a sheet. MakeKeySheet goes through
 * the steps once, making a row of each and counting notes and rests, then divides the rows at
 * composer::kCapacity into those kept and those left out. The header's texts and the cut's come
 * last, because they read the finished rows and counts. The legend and the page text depend on no
 * tune.
 */
#include <composer/text.h>
#include <sheet/key_sheet.h>

#include <algorithm>
#include <utility>

namespace tecloria::sheet {
namespace {

// Exactly 1 takes the singular; 0 takes the plural, as Spanish has it: "0 silencios".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "3 8 * (5)"
std::string KeysText(std::span<const guide::Press> presses) {
    std::string text;
    for (const guide::Press& press : presses) {
        if (!text.empty()) text += ' ';
        text += guide::PressText(press);
    }
    return text;
}

std::string MemoryTextOf(const KeySheet& sheet, const guide::GuideSteps& steps,
                         const guide::MelodyCheck& check) {
    const std::string capacity = std::to_string(composer::kCapacity);
    const std::string all = std::to_string(sheet.rows.size());
    // Without rows there is nothing to count or cut, so the check's first remark is the text. This
    // relies on CheckMelody giving at least one remark for an empty melody.
    if (sheet.rows.empty()) return guide::RemarkText(check.remarks.front(), steps);
    if (!sheet.cut()) {
        return "El teléfono guarda la melodía entera: caben hasta " + capacity +
               " notas y silencios y tiene " + all + ".";
    }
    // cut() means leftOut > 0, so rows[kept] exists and is the first row left out. Were the
    // capacity 50, a tune of 53 rows would have kept = 50, the row numbered 51 here, and end in
    // "las 3 últimas, de la 51 a la 53".
    const Row& first = sheet.rows[sheet.kept];
    std::string text = "La melodía tiene " + all + " notas y silencios y el teléfono guarda " +
                       capacity + ": se corta en la " + std::to_string(first.number) + " («" +
                       first.tokenText + "»). ";
    if (sheet.leftOut == 1) return text + "Queda fuera la última.";
    return text + "Quedan fuera las " + std::to_string(sheet.leftOut) + " últimas, de la " +
           std::to_string(first.number) + " a la " + all + ".";
}

std::string CutTextOf(const KeySheet& sheet) {
    if (!sheet.cut()) return {};
    const std::string left =
        sheet.leftOut == 1 ? "1 nota o silencio queda fuera"
                           : std::to_string(sheet.leftOut) + " notas y silencios quedan fuera";
    return "Aquí se acaba la memoria del teléfono (" + std::to_string(composer::kCapacity) +
           " notas y silencios). Lo que sigue no se guarda: " + left + ".";
}

}  // namespace

KeySheet MakeKeySheet(const guide::GuideSteps& steps, int tempo, std::u32string_view name) {
    KeySheet sheet;
    sheet.name = name.empty() ? std::string(kUnnamed) : composer::Excerpt(name, kNameLimit);
    sheet.tempo = tempo;

    const guide::MelodyCheck check = guide::CheckMelody(steps);
    sheet.counts = check.counts;
    sheet.rows.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Row row;
        row.number = i + 1;
        row.token = steps.step(i).token;
        row.tokenText = guide::TokenForText(steps.tokens()[row.token], kTokenLimit);
        row.keys = KeysText(steps.pressesOf(i));
        row.rest = steps.symbol(i).rest;
        row.kept = steps.fits(i);
        (row.rest ? sheet.rests : sheet.notes) += 1;
        sheet.rows.push_back(std::move(row));
    }
    // Each row's `kept` came from steps.fits, this count from the capacity; the two must agree, or
    // the marked rows and the cut line would part.
    sheet.kept = std::min(sheet.rows.size(), composer::kCapacity);
    sheet.leftOut = sheet.rows.size() - sheet.kept;

    sheet.tempoText = "Tempo: " + std::to_string(tempo) + " ppm · " +
                      Count(sheet.notes, "nota", "notas") + " y " +
                      Count(sheet.rests, "silencio", "silencios");
    sheet.countsText = guide::CountsText(sheet.counts);
    sheet.memoryText = MemoryTextOf(sheet, steps, check);
    sheet.cutText = CutTextOf(sheet);
    return sheet;
}

KeySheet MakeKeySheet(conversion::ConversionResult result, int tempo, std::u32string_view name) {
    return MakeKeySheet(guide::GuideSteps(std::move(result)), tempo, name);
}

const std::vector<LegendEntry>& Legend() {
    // Built at the first call and shared from then on, so the returned reference stays good for
    // later callers.
    static const std::vector<LegendEntry> legend = [] {
        std::vector<LegendEntry> entries;
        for (const char32_t key : std::u32string_view(U"1234567089*#")) {
            // The view is given its length of 1 because no terminator follows `key`.
            entries.push_back({composer::ToUtf8(std::u32string_view(&key, 1)),
                               std::string(guide::KeyFunction(key))});
        }
        entries.push_back({"(2)", "mantener apretado el botón un rato: la nota con puntillo"});
        return entries;
    }();
    return legend;
}

std::string PageText(std::size_t page, std::size_t pages) {
    return "Página " + std::to_string(page) + " de " + std::to_string(pages);
}

}  // namespace tecloria::sheet
