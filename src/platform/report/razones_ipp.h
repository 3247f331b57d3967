#pragma once
// The reasons the spooler gives for a queue's or a job's state, as the user
// reads them: "none" says nothing, and "paused" is the stop itself, which
// the messages say in words.
#include <QString>
#include <QStringList>
#include <cups/cups.h>

namespace report {

inline QString RazonesIpp(ipp_attribute_t* a) {
    QStringList razones;
    for (int i = 0; a && i < ippGetCount(a); ++i)
        if (const char* r = ippGetString(a, i, nullptr); r && qstrcmp(r, "none") != 0 && qstrcmp(r, "paused") != 0)
            razones << QString::fromUtf8(r);
    return razones.join(QStringLiteral(", "));
}

}  // namespace report
