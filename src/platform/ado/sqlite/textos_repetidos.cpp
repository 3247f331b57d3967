#include "platform/ado/sqlite/textos_repetidos.h"

#include <QAnyStringView>
#include <QHash>

namespace ado::sqlite {

namespace {
// Rows read before a column is judged, and the share of them that must have
// repeated an earlier text for it to go on looking.
constexpr int kMuestra = 256;
constexpr int kCuartosRepetidos = 1;
// A long text (a description, a note) is seldom repeated and costly to compare.
constexpr qsizetype kLargoMaximo = 64;
}  // namespace

QString TextosRepetidos::Texto(const char* utf8, qsizetype bytes) {
    const QByteArrayView b(utf8, bytes);
    if (!activo_ || !utf8 || bytes > kLargoMaximo) return QString::fromUtf8(b);
    QString& hueco = huecos_[qHash(b) & (kHuecos - 1)];
    ++leidos_;
    if (!hueco.isNull() && QAnyStringView::equal(QUtf8StringView(utf8, bytes), hueco)) {
        ++repetidos_;
        return hueco;
    }
    hueco = QString::fromUtf8(b);
    if (leidos_ == kMuestra && repetidos_ * 4 < kMuestra * kCuartosRepetidos) {
        activo_ = false;
        QString texto = std::move(hueco);
        huecos_ = {};
        return texto;
    }
    return hueco;
}

}  // namespace ado::sqlite
