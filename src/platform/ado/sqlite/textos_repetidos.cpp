#include "platform/ado/sqlite/textos_repetidos.h"

#include <algorithm>
#include <cstring>

namespace ado::sqlite {

namespace {
// Rows read before a column is judged, and the share of them that must have
// repeated an earlier text for it to go on looking.
constexpr int kMuestra = 256;
constexpr int kCuartosRepetidos = 1;
}  // namespace

namespace {
// The slot of a short text: its length and its first and last eight bytes,
// mixed. Texts that differ only in between share a slot, and are decoded
// again when they meet there.
quint64 Mezcla(const char* p, qsizetype n) {
    quint64 a = 0, b = 0;
    const size_t k = size_t(std::min<qsizetype>(n, 8));
    std::memcpy(&a, p, k);
    std::memcpy(&b, p + (n - qsizetype(k)), k);
    quint64 h = (a ^ (b * 0x9E3779B97F4A7C15ULL)) + quint64(n);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 29);
}
}  // namespace

QVariant TextosRepetidos::Valor(const char* utf8, qsizetype bytes) {
    const QByteArrayView b(utf8, bytes);
    if (!activo_ || !utf8 || bytes > kLargoMaximo) return QVariant(QString::fromUtf8(b));
    Hueco& hueco = huecos_[Mezcla(utf8, bytes) & (kHuecos - 1)];
    ++leidos_;
    // A repeated text: the value shares the slot's copy.
    if (!hueco.texto.isNull() && hueco.largo == bytes && std::memcmp(hueco.bytes, utf8, size_t(bytes)) == 0) {
        ++repetidos_;
        return QVariant(hueco.texto);
    }
    QString texto = QString::fromUtf8(b);
    if (leidos_ == kMuestra && repetidos_ * 4 < kMuestra * kCuartosRepetidos) {
        activo_ = false;
        huecos_ = {};
        return QVariant(std::move(texto));
    }
    hueco.texto = std::move(texto);
    hueco.largo = bytes;
    std::memcpy(hueco.bytes, utf8, size_t(bytes));
    return QVariant(hueco.texto);
}

}  // namespace ado::sqlite
