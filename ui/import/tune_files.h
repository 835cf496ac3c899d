#pragma once

// The tune files the user picks in the import's file dialog or drops on a window: read from the
// disk and handed to ringtone::ReadTuneFile, which tells a MIDI file from a text by what it holds.

#include <ringtone/tune_file.h>

#include <QString>

class QMimeData;

namespace tecloria {

struct OpenedTuneFile {
    ringtone::TuneFile tune;
    // Why the file could not be read, a Spanish sentence that names it ("No se puede abrir
    // «canción.mid»: no existe"); empty once its bytes were read. Whether they give a tune is
    // tune.problem's to say.
    QString problem;
};

// Reads the file at `path`: only a plain file (not a folder, a device or a pipe, whose reading
// could block or never end), at most ringtone::kMaxTuneFileBytes of it, its size looked at before
// anything is read.
OpenedTuneFile OpenTuneFile(const QString& path);

// The file a drop brings: the first local file among the addresses a file manager's drag holds;
// empty when it holds none (a text, a web address).
QString DroppedFile(const QMimeData* data);

}  // namespace tecloria
