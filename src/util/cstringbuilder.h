#pragma once
// A growable text buffer: the text lives in one allocated string larger than
// the content that grows in whole chunks, so a long run of small appends
// reallocates once per chunk and copies only what is appended. Positions and
// lengths count UTF-16 code units.
#include <QString>
#include <cstdint>

namespace util {

class cStringBuilder {
public:
    static constexpr std::int32_t kChunkInicial = 8192;

    std::int32_t Length() const { return usado_; }
    std::int32_t Capacity() const { return capacidad_; }
    std::int32_t ChunkSize() const { return chunk_; }
    // A size of 0 or below is refused with error 5 and the size stays.
    void setChunkSize(std::int32_t iChunkSize);

    QString toString() const;
    void setTheString(const QString& sThis);

    void Clear();
    void AppendNL(const QString& sThis);
    void Append(const QString& sThis);
    void Append(QStringView sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Error 9 when iIndex lies outside 0..Length(); the buffer is then unchanged.
    void Insert(std::int32_t iIndex, const QString& sThis);
    void InsertByVal(std::int32_t iIndex, QString sThis) { Insert(iIndex, sThis); }
    // Error 9 when the range is negative or reaches past the content.
    void Remove(std::int32_t iIndex, std::int32_t lLen);
    // 1-based position of sToFind in the content at or after the 1-based
    // lStartIndex (the start when 0 or below); compare 0 exact, 1 ignoring case.
    std::int32_t Find(const QString& sToFind, std::int32_t lStartIndex = 1,
                      int compare = 0) const;
    void HeapMinimize();

private:
    QString buffer_;  // capacity_ characters; the first usado_ are the content
    std::int32_t usado_ = 0;
    std::int32_t capacidad_ = 0;
    std::int32_t chunk_ = kChunkInicial;

    void Crecer(qint64 necesarios);
};

}  // namespace util
