/*
 * Keeps the text in buffer_, whose length is capacidad_ and whose first usado_ characters are the
 * content. Every growth goes through Crecer, which enlarges the buffer in whole chunks padded with
 * spaces. Appends and inserts copy straight into that spare room, and toString cuts the content
 * out. Clear, or setTheString with an empty text, drops the allocation altogether.
 */
#include "util/cstringbuilder.h"

#include "util/error_util.h"

#include <algorithm>
#include <limits>

namespace util {

void cStringBuilder::setChunkSize(std::int32_t iChunkSize) {
    if (iChunkSize <= 0) throw ErrorUtil(kErrArgumento);
    chunk_ = iChunkSize;
}

void cStringBuilder::Crecer(qint64 necesarios) {
    if (necesarios <= capacidad_) return;
    // Whole chunks in one step; a content beyond 32 bits cannot be counted.
    const qint64 faltan = necesarios - capacidad_;
    // For example, with capacity 8192 and chunk 8192, needing 8200 means 8 more characters. That
    // rounds up to one whole chunk, so the new capacity is 16384.
    const qint64 nueva = capacidad_ + (faltan + chunk_ - 1) / chunk_ * chunk_;
    if (nueva > std::numeric_limits<std::int32_t>::max()) throw ErrorUtil(kErrDesbordamiento);
    buffer_.resize(qsizetype(nueva), QLatin1Char(' '));
    capacidad_ = std::int32_t(nueva);
}

QString cStringBuilder::toString() const {
    if (usado_ == 0) return QString();
    return buffer_.left(usado_);
}

void cStringBuilder::setTheString(const QString& sThis) {
    if (sThis.isEmpty()) {
        buffer_ = QString();
        usado_ = 0;
        capacidad_ = 0;
        return;
    }
    // Crecer only grows the buffer, so a text shorter than the old content keeps the old capacity.
    Crecer(sThis.size());
    std::copy(sThis.cbegin(), sThis.cend(), buffer_.begin());
    usado_ = std::int32_t(sThis.size());
}

void cStringBuilder::Clear() {
    buffer_ = QString();
    usado_ = 0;
    capacidad_ = 0;
}

void cStringBuilder::Append(QStringView sThis) {
    if (sThis.isEmpty()) return;
    Crecer(qint64(usado_) + sThis.size());
    // The copy lands right after the content, inside the room Crecer has just ensured.
    std::copy(sThis.begin(), sThis.end(), buffer_.begin() + usado_);
    usado_ += std::int32_t(sThis.size());
}

void cStringBuilder::Append(const QString& sThis) { Append(QStringView(sThis)); }

void cStringBuilder::AppendNL(const QString& sThis) {
    Append(sThis);
    Append(QStringView(u"\r\n"));
}

void cStringBuilder::Insert(std::int32_t iIndex, const QString& sThis) {
    if (iIndex < 0 || iIndex > usado_) throw ErrorUtil(kErrSubindice);
    if (sThis.isEmpty()) return;
    const auto largo = std::int32_t(sThis.size());
    Crecer(qint64(usado_) + largo);
    QChar* datos = buffer_.data();
    // The tail is moved from its end backward, so overlapping characters are copied before they
    // are overwritten.
    std::copy_backward(datos + iIndex, datos + usado_, datos + usado_ + largo);
    std::copy(sThis.cbegin(), sThis.cend(), datos + iIndex);
    usado_ += largo;
}

void cStringBuilder::Remove(std::int32_t iIndex, std::int32_t lLen) {
    if (iIndex < 0 || lLen < 0 || qint64(iIndex) + lLen > usado_) throw ErrorUtil(kErrSubindice);
    if (lLen == 0) return;
    QChar* datos = buffer_.data();
    std::copy(datos + iIndex + lLen, datos + usado_, datos + iIndex);
    usado_ -= lLen;
}

std::int32_t cStringBuilder::Find(const QString& sToFind, std::int32_t lStartIndex,
                                  int compare) const {
    const QStringView contenido = QStringView(buffer_).left(usado_);
    // For example, lStartIndex 3 searches from offset 2. A match at offset 0 is reported as 1,
    // which leaves 0 to mean not found.
    const qsizetype desde = lStartIndex <= 0 ? 0 : qsizetype(lStartIndex) - 1;
    if (desde > contenido.size()) return 0;
    const qsizetype en = contenido.indexOf(
        sToFind, desde, compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return en < 0 ? 0 : std::int32_t(en + 1);
}

void cStringBuilder::HeapMinimize() {
    const std::int32_t libre = capacidad_ - usado_;
    if (libre <= chunk_) return;
    // Whole chunks off until at most one chunk of spare room is left.
    capacidad_ -= (libre - 1) / chunk_ * chunk_;
    buffer_.truncate(capacidad_);
    buffer_.squeeze();
}

}  // namespace util
