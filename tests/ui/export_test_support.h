#pragma once

// What the tests of the key sheet and of the export share: melodies of a given number of notes
// and rests, and two ways to make writing a file fail as it does on a user's machine, also for a
// test run as root: a folder without permission, and a disk that fills up.

#include <conversion/melody_conversion.h>
#include <ui/demo_melodies.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <csignal>

namespace tecloria::testing {

// A melody of `symbols` notes and rests: the demo melodies' tokens over and over, with a token the
// notation ignores first, so that the rows' numbers and the tokens' differ.
inline QString MelodyOf(int symbols) {
    if (symbols == 0) return {};
    QStringList pool;
    for (const DemoMelody& demo : DemoMelodies()) {
        pool << QString::fromUtf16(demo.notes.data(), static_cast<qsizetype>(demo.notes.size()))
                    .split(QLatin1Char(' '));
    }
    QStringList tokens{QStringLiteral("c")};
    for (int i = 0; i < symbols; ++i) tokens << pool[i % pool.size()];
    return tokens.join(QLatin1Char(' '));
}

inline conversion::ConversionResult Converted(const QString& melody) {
    conversion::ConversionResult result = conversion::ConvertMelody(melody.toStdU32String());
    if (result.failed) qFatal("the test melody does not convert");
    return result;
}

// A row as the PDF's text shows it.
struct RowText {
    int number = 0;
    QString token;
    QString keys;
    bool leftOut = false;
    int page = 0;  // from 0
    int line = 0;  // in its page's text
};

// The rows of the pages: the lines below a page's table heading that hold a number, a token and
// nothing but keys.
inline QList<RowText> RowsOf(const QStringList& pages) {
    static const QRegularExpression row(QStringLiteral(
        R"(^\s*(\d+)\s+(\S+)\s+(\(?[0-9*#]\)?(?: \(?[0-9*#]\)?)*)(\s+no se guarda)?\s*$)"));
    QList<RowText> rows;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        bool inTable = false;
        for (int l = 0; l < lines.size(); ++l) {
            const QString& line = lines[l];
            if (line.contains(QStringLiteral("N.º")) && line.contains(QStringLiteral("Teclas")) &&
                line.contains(QStringLiteral("Hecho"))) {
                inTable = true;
                continue;
            }
            if (!inTable) continue;
            const QRegularExpressionMatch m = row.match(line);
            if (!m.hasMatch()) continue;
            rows.append({m.captured(1).toInt(), m.captured(2), m.captured(3),
                         !m.captured(4).isEmpty(), p, l});
        }
    }
    return rows;
}

// While it lives, the calling thread (where the test writes its files) keeps to the files'
// permissions even when the test runs as root: the capabilities that let root write anywhere are
// out of its effective set, and come back at the end.
class KeepingToPermissions {
public:
    KeepingToPermissions() {
        if (geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) qFatal("capget failed");
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (syscall(SYS_capset, &header_, reduced) != 0) qFatal("capset failed");
        reduced_ = true;
    }
    ~KeepingToPermissions() {
        if (reduced_) syscall(SYS_capset, &header_, saved_);
    }
    KeepingToPermissions(const KeepingToPermissions&) = delete;
    KeepingToPermissions& operator=(const KeepingToPermissions&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool reduced_ = false;
};

// While it lives, no file the process writes grows past `bytes`: a write beyond fails (EFBIG) as
// one on a full disk does (ENOSPC), instead of ending the process.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace tecloria::testing
