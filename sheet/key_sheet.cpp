/*
 * Builds the sheet as plain data: one pass over the steps makes the numbered rows and tallies the
 * notes and rests, and the Spanish lines are then composed from those figures. The order matters,
 * because the helpers that word the texts read fields of the half-built sheet, such as the kept
 * count, the left-out count and the number of rows. The legend and the page line depend on no
 * sheet.
 */
#include <composer/text.h>
#include <sheet/key_sheet.h>

#include <algorithm>
#include <utility>

namespace tecloria::sheet {
namespace {

// Zero takes the plural: 1 gives "1 nota", 0 gives "0 notas".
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
    const std::string all = std::to_string(steps.size());
    // An empty tune has no step to quote, so the checker's first remark stands in; this needs
    // CheckMelody to give at least one remark for it.
    if (steps.empty()) return guide::RemarkText(check.remarks.front(), steps);
    if (!sheet.cut()) {
        return "El teléfono guarda la melodía entera: caben hasta " + capacity +
               " notas y silencios y tiene " + all + ".";
    }
    // Steps count from 0 and the sheet's numbers from 1, so the first step left out has index
    // `kept` and number `kept` + 1. With 50 kept of 53, the cut is at 51 and the text ends "de la
    // 51 a la 53".
    const std::string first = std::to_string(sheet.kept + 1);
    const std::string token =
        guide::TokenForText(steps.tokens()[steps.step(sheet.kept).token], kTokenLimit);
    std::string text = "La melodía tiene " + all + " notas y silencios y el teléfono guarda " +
                       capacity + ": se corta en la " + first + " («" + token + "»). ";
    if (sheet.leftOut == 1) return text + "Queda fuera la última.";
    return text + "Quedan fuera las " + std::to_string(sheet.leftOut) + " últimas, de la " + first +
           " a la " + all + ".";
}

std::string CutTextOf(const KeySheet& sheet) {
    if (!sheet.cut()) return {};
    const std::string end = "Aquí se acaba la memoria del teléfono (" +
                            std::to_string(composer::kCapacity) + " notas y silencios). ";
    // Tells the two kinds of sheet apart by the rows already built, so it must run after they are
    // filled.
    if (!sheet.listsLeftOut()) {
        return end +
               (sheet.leftOut == 1
                    ? "Queda fuera 1 nota o silencio más"
                    : "Quedan fuera " + std::to_string(sheet.leftOut) + " notas y silencios más") +
               ", que esta hoja no lista.";
    }
    const std::string left =
        sheet.leftOut == 1 ? "1 nota o silencio queda fuera"
                           : std::to_string(sheet.leftOut) + " notas y silencios quedan fuera";
    return end + "Lo que sigue no se guarda: " + left + ".";
}

}  // namespace

KeySheet MakeKeySheet(const guide::GuideSteps& steps, int tempo, std::u32string_view name,
                      SheetRows rows) {
    KeySheet sheet;
    sheet.name = name.empty() ? std::string(kUnnamed) : composer::Excerpt(name, kNameLimit);
    sheet.tempo = tempo;

    const guide::MelodyCheck check = guide::CheckMelody(steps);
    sheet.counts = check.counts;
    sheet.kept = steps.keptSize();
    sheet.leftOut = steps.size() - sheet.kept;
    // Kept steps come first, so listing only them is stopping early, and a row's index is its
    // step's index in both modes.
    const std::size_t listed = rows == SheetRows::Whole ? steps.size() : sheet.kept;
    sheet.rows.reserve(listed);
    for (std::size_t i = 0; i < listed; ++i) {
        Row row;
        row.number = i + 1;
        row.token = steps.step(i).token;
        row.tokenText = guide::TokenForText(steps.tokens()[row.token], kTokenLimit);
        row.keys = KeysText(steps.pressesOf(i));
        row.rest = steps.symbol(i).rest;
        row.kept = steps.fits(i);
        // Rows past the cut are listed but not counted, so the header's totals are the same for
        // both kinds of sheet.
        if (row.kept) (row.rest ? sheet.rests : sheet.notes) += 1;
        sheet.rows.push_back(std::move(row));
    }

    sheet.tempoText = "Tempo: " + std::to_string(tempo) + " ppm · " +
                      Count(sheet.notes, "nota", "notas") + " y " +
                      Count(sheet.rests, "silencio", "silencios");
    sheet.countsText = guide::CountsText(sheet.counts);
    sheet.memoryText = MemoryTextOf(sheet, steps, check);
    sheet.cutText = CutTextOf(sheet);
    return sheet;
}

KeySheet MakeKeySheet(conversion::ConversionResult result, int tempo, std::u32string_view name,
                      SheetRows rows) {
    // The temporary steps live until the call returns, and the sheet keeps its own strings and
    // numbers, nothing of the steps.
    return MakeKeySheet(guide::GuideSteps(std::move(result)), tempo, name, rows);
}

const std::vector<LegendEntry>& Legend() {
    // Built once, at the first call, so the reference returned stays valid for later callers.
    static const std::vector<LegendEntry> legend = [] {
        std::vector<LegendEntry> entries;
        for (const char32_t key : std::u32string_view(U"1234567089*#")) {
            entries.push_back({composer::ToUtf8(std::u32string_view(&key, 1)),
                               std::string(guide::KeyFunction(key))});
        }
        entries.push_back({"(2)", "mantener apretada la tecla un rato: la nota con puntillo"});
        return entries;
    }();
    return legend;
}

std::string PageText(std::size_t page, std::size_t pages) {
    return "Página " + std::to_string(page) + " de " + std::to_string(pages);
}

}  // namespace tecloria::sheet
