#pragma once
// Column widths that show the grid's values whole.
#include "grid/modelo_grilla.h"

#include <QFont>
#include <QFontMetricsF>
#include <QVector>

#include <memory>

class QTableView;

namespace grid {

// The widest text of each column as a font draws it. The advances of a
// text's letters added up bound its width cheaply, and only the widest text
// so found is laid out whole; a text too short to pass the widest so far is
// not even added up (a page holds thousands of cells). Past `tope` pixels
// (when above 0) a width no longer matters: a column that reaches it is
// that wide, its text is neither laid out nor kept, and no other text of it
// is asked for.
class AnchosMaximos : public ModeloGrilla::VisorTextos {
public:
    AnchosMaximos(const QFont& fuente, int columnas, int tope = 0);
    bool Quiere(int col, qsizetype largo) const override;
    bool QuiereCifras(int col, qsizetype largo) const override;
    qsizetype LargoQuerido(int col) const override;
    void Ver(int col, QStringView texto) override;
    qsizetype VerAscii(int col, QLatin1StringView texto) override;
    qsizetype VerUtf8(int col, QByteArrayView texto) override;
    // The widest text seen in column `col`, in whole pixels (`tope` at
    // most, when given); 0 when none.
    int Ancho(int col) const;
    const ado::PesosLetras* Pesos() const override { return pesos_.get(); }
    // The advances of the first 256 letters in `fuente`, as this measures
    // them: for a page's rows weighed as they are read.
    static std::shared_ptr<const ado::PesosLetras> PesosDe(const QFont& fuente);

private:
    qreal Suma(QStringView texto) const;
    // A column whose widest text is `suma` wide needs no other.
    bool Llena(qreal suma) const { return tope_ > 0 && suma >= tope_; }
    QFont fuente_;
    int tope_ = 0;
    QFontMetricsF medidas_;
    // The advances of the first 256 letters, in whole 64ths: sums are then
    // exact in any order.
    std::shared_ptr<const ado::PesosLetras> pesos_;
    qreal avanceMaximo_ = 0;
    qreal avanceCifras_ = 0;   // the widest of a number's letters
    QVector<qreal> mejor_;
    QVector<QString> textoMejor_;
    QVector<qsizetype> querido_;
    // `texto` is made only where it is kept: not once the column is full.
    template <typename Texto>
    void Mejor(int col, qreal suma, Texto&& texto);
    // The last text of other letters than ASCII seen in each column, in the
    // page's own bytes: a page repeats its texts row after row, and such a
    // text is decoded to be added up.
    QVector<QByteArrayView> ultimo_;
    bool Repetido(int col, QByteArrayView texto);
};

// What a cell of the view needs beside its text to show it whole: the
// margins of its text box and the grid line.
int HolguraCelda(const QTableView& vista);

// The widest a column can be and still be seen whole in the view; 0 while
// the view has no size.
int AnchoVisible(const QTableView& vista);

}  // namespace grid
