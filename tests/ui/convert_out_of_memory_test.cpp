// Running out of memory in the middle of "&Convertir": one allocation fails, or every one from it
// on, for each allocation of the command in turn. Whatever fails, the command ends as the
// recognition message (or, where the shortage did no harm, as if there had been none), the melody
// box holds what the user typed or its normalised text, the key box is empty once the message is
// dismissed, the busy pointer is gone, and the window goes on working.
//
// Two kinds of allocation fail: the global operator new, and the toolkit's strings and lists,
// which take their memory with malloc and realloc in QArrayData and throw std::bad_alloc when
// they get none. Other callers of malloc (the toolkit's font and text engines and the system's
// libraries beneath them) are left alone: they do not all survive a missing block.
//
// An allocation fails only while no code of the toolkit's widget and drawing libraries (QtGui,
// QtWidgets and their plugins) is on the stack. Those are built without exceptions: a
// std::bad_alloc thrown beneath them passes through without their clean-up and leaves their
// state broken (a text document's edit half done), which no caller can repair. What is left is
// what the program itself allocates, the standard library and QtCore, which are built for it.

#include <ui/main_window.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "window_test_support.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

namespace {

// Allocations are counted on the window's thread only, while a test arms the count: other
// threads of the toolkit may allocate at any time and would make the count differ from run to
// run.
thread_local bool counting = false;
thread_local bool looking = false;  // inside the hook itself
thread_local long allocations = 0;
thread_local long failingAllocation = 0;  // 0: none fails
thread_local bool failingOn = false;      // every allocation after it fails too
thread_local bool failed = false;

// The code of the loaded libraries that are built without exceptions.
struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};
CodeRange withoutExceptions[256];
int withoutExceptionsCount = 0;

bool BuiltWithoutExceptions(const char* path) {
    if (std::strstr(path, "/qt6/plugins/") != nullptr) return true;
    return std::strstr(path, "libQt6Gui") != nullptr ||
           std::strstr(path, "libQt6Widgets") != nullptr ||
           std::strstr(path, "libQt6XcbQpa") != nullptr;
}

int NoteCodeRanges(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name == nullptr || !BuiltWithoutExceptions(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) continue;
        if (withoutExceptionsCount == static_cast<int>(std::size(withoutExceptions))) return 1;
        const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        withoutExceptions[withoutExceptionsCount++] = {begin, begin + header.p_memsz};
    }
    return 0;
}

// Looks again at what is loaded: plugins come as the window first shows.
void NoteLibrariesBuiltWithoutExceptions() {
    withoutExceptionsCount = 0;
    dl_iterate_phdr(NoteCodeRanges, nullptr);
}

// Functions of those libraries that only build a new text and hold nothing of it until they
// return: a failure passes through them without harm. Reading the melody box's text is one.
bool PassesFailuresThrough(std::uintptr_t address) {
    static void* const readers[] = {
        dlsym(RTLD_DEFAULT, "_ZNK13QTextDocument9toRawTextEv"),
        dlsym(RTLD_DEFAULT, "_ZNK20QTextDocumentPrivate9plainTextEv"),
    };
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_saddr == nullptr) {
        return false;
    }
    return std::find(std::begin(readers), std::end(readers), info.dli_saddr) != std::end(readers);
}

bool CalledFromCodeWithoutExceptions() {
    void* frames[256];
    const int depth = backtrace(frames, static_cast<int>(std::size(frames)));
    for (int frame = 0; frame < depth; ++frame) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[frame]);
        for (int i = 0; i < withoutExceptionsCount; ++i) {
            if (address >= withoutExceptions[i].begin && address < withoutExceptions[i].end &&
                !PassesFailuresThrough(address)) {
                return true;
            }
        }
    }
    return false;
}

// Whether `caller` is QArrayData's own allocation, the one place where the toolkit's containers
// take memory.
bool FromToolkitArrays(void* caller) {
    static void* const allocate =
        dlsym(RTLD_DEFAULT, "_ZN10QArrayData8allocateEPPS_xxxNS_16AllocationOptionE");
    static void* const reallocate =
        dlsym(RTLD_DEFAULT, "_ZN10QArrayData19reallocateUnalignedEPS_PvxxNS_16AllocationOptionE");
    Dl_info info;
    if (dladdr(caller, &info) == 0 || info.dli_saddr == nullptr) return false;
    return info.dli_saddr == allocate || info.dli_saddr == reallocate;
}

// Counts an allocation that may fail and tells whether it fails.
bool Fails(void* caller, bool fromOperatorNew) {
    if (!counting || looking) return false;
    looking = true;
    bool fails = false;
    if ((fromOperatorNew || FromToolkitArrays(caller)) && !CalledFromCodeWithoutExceptions()) {
        ++allocations;
        fails = failingAllocation != 0 &&
                (failingOn ? allocations >= failingAllocation : allocations == failingAllocation);
        failed = failed || fails;
    }
    looking = false;
    return fails;
}

}  // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    if (Fails(__builtin_return_address(0), false)) return nullptr;
    return __libc_malloc(size);
}

extern "C" void* realloc(void* p, std::size_t size) noexcept {
    if (Fails(__builtin_return_address(0), false)) return nullptr;
    return __libc_realloc(p, size);
}

void* operator new(std::size_t size) {
    if (Fails(nullptr, true)) throw std::bad_alloc();
    if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// Runs `step` with the allocation numbered `failing` (from 1) failing, and with `on` every one
// after it as well; none fails for 0. Returns how many allocations that may fail the step made.
template <typename Step>
long CountAllocations(long failing, bool on, Step step) {
    allocations = 0;
    failingAllocation = failing;
    failingOn = on;
    failed = false;
    counting = true;
    step();
    counting = false;
    return allocations;
}

}  // namespace

class ConvertOutOfMemoryTest : public QObject {
    Q_OBJECT

private:
    RecordingLauncher launcher_;

private slots:
    void initTestCase() {
        void* frame[1];
        backtrace(frame, 1);  // loads the unwinder now, not inside a counted allocation
    }

    void everyShortageEndsAsTheMessage_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("keys");    // after the command; empty when it fails
        QTest::addColumn<bool>("fails");      // the melody itself gives the message
        QTest::addColumn<bool>("failingOn");  // every allocation after the first failing one fails
        const struct {
            const char* name;
            const char* melody;
            const char* normalised;
            const char* keys;
            bool fails;
        } melodies[] = {
            {"written back normalised", "  8c1   4.#f2\n 8- 16a2 ", "8c1 4.#f2 8- 16a2",
             "1 8 (4) 9 * # 0 8 6 8 8 ", false},
            {"already normalised", "8c1 4.#f2 8- 16a2", "8c1 4.#f2 8- 16a2",
             "1 8 (4) 9 * # 0 8 6 8 8 ", false},
            {"a bad token", "  8c1  8h1 4d1", "8c1 8h1 4d1", "", true},
        };
        for (const auto& row : melodies) {
            for (const bool on : {false, true}) {
                QTest::addRow("%s, %s", row.name, on ? "every one from then on" : "one allocation")
                    << row.melody << row.normalised << row.keys << row.fails << on;
            }
        }
    }

    void everyShortageEndsAsTheMessage() {
        QFETCH(QString, melody);
        QFETCH(QString, normalised);
        QFETCH(QString, keys);
        QFETCH(bool, fails);
        QFETCH(bool, failingOn);

        frmmain window(launcher_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NoteLibrariesBuiltWithoutExceptions();
        QVERIFY(withoutExceptionsCount > 0);
        auto* text1 = Control<QPlainTextEdit>(window, "Text1");
        // The command's handler is called directly: how a menu item reaches it is the toolkit's
        // own, and its allocations there are not the command's.
        auto convert = [&] { window.mnutoolsconvert_Click(); };
        auto prepare = [&] {
            SetText(window, "Text1", melody);
            SetText(window, "Text2", QStringLiteral("old keys"));
        };
        auto asWithoutShortage = [&](const ModalWatcher& watcher) {
            return watcher.messages().size() == (fails ? 1 : 0) &&
                   TextOf(window, "Text1") == normalised && TextOf(window, "Text2") == keys;
        };

        // Once to fill the toolkit's caches, then counted.
        long total = 0;
        for (int run = 0; run < 2; ++run) {
            prepare();
            ModalWatcher watcher;
            total = CountAllocations(0, false, convert);
            QVERIFY(asWithoutShortage(watcher));
        }
        QVERIFY(total > 0);

        for (long failing = 1; failing <= total; ++failing) {
            const QByteArray where = "allocation " + QByteArray::number(failing) + " of " +
                                     QByteArray::number(total) + " failed";
            prepare();
            QString melodyWhileShown;
            bool busyWhileShown = false;
            ModalWatcher watcher([&](QWidget*) {
                melodyWhileShown = text1->toPlainText();
                busyWhileShown = QGuiApplication::overrideCursor() != nullptr;
            });
            CountAllocations(failing, failingOn, convert);

            QVERIFY2(QGuiApplication::overrideCursor() == nullptr, where);
            QVERIFY2(!busyWhileShown, where);
            if (asWithoutShortage(watcher)) continue;  // no harm done, or another way taken
            QVERIFY2(failed, where);
            QVERIFY2(watcher.messages().size() == 1,
                     where + ": messages " + QByteArray::number(watcher.messages().size()) +
                         ", keys " + TextOf(window, "Text2").toUtf8());
            QVERIFY2(watcher.messages().first().text == kRecognitionMessage, where);
            QVERIFY2(melodyWhileShown == melody || melodyWhileShown == normalised,
                     where + ": the melody box held " + melodyWhileShown.toUtf8());
            const QString melodyAfter = TextOf(window, "Text1");
            QVERIFY2(melodyAfter == melody || melodyAfter == normalised,
                     where + ": the melody box holds " + melodyAfter.toUtf8());
            QVERIFY2(TextOf(window, "Text2").isEmpty(), where);
        }

        // The window still converts, and undo in the melody box still brings back the melody.
        prepare();
        ModalWatcher watcher;
        convert();
        QVERIFY(asWithoutShortage(watcher));
        text1->undo();
        QCOMPARE(TextOf(window, "Text1"), melody);
    }
};

QTEST_MAIN(ConvertOutOfMemoryTest)
#include "convert_out_of_memory_test.moc"
