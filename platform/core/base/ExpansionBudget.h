#pragma once

#include <QtGlobal>

namespace platform {

// How far what an archive holds may grow beyond its bytes. The archive
// readers decode an object that several places refer to once, but whatever
// walks the value afterwards (a preview, an export, a description, writing it
// back) meets it once per reference, so a few bytes of references could stand
// for an enormous value. The expanded size counts one unit per object and one
// per character of a text or byte of data, again at every reference; an
// archive of S bytes may expand to at most Factor × S + Allowance units, and
// the preview's text is held to the same bound.
//
// Ordinary documents share key strings, fonts, colours and attribute
// dictionaries and expand to a few units per byte; the factor leaves them
// ample room while any walk of a value stays a fixed multiple of its file.
// The allowance keeps tiny archives that share a little from being refused.
struct ExpansionBudget {
    static constexpr qint64 Factor = 64;
    static constexpr qint64 Allowance = qint64(64) * 1024;

    static constexpr qint64 forDataSize(qint64 bytes) { return Factor * qMax<qint64>(bytes, 0) + Allowance; }
};

}  // namespace platform
