#pragma once
// The rows of the loaded page as a flex grid holds them: row 0 is the
// header, column 0 the fixed row-number column. The page's
// values stay as the recordset materialised them and become text only when
// shown; texts written later (row numbers, totals) and cell colours are kept
// beside them.
#include "platform/ado/filas_crudas.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QVariant>

namespace grid {

class ModeloGrilla : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Binds a page: the names become the header from column 1 on, `filas`
    // holds its rows as the recordset read them. `decimales` [field]: the
    // decimals a number of that field shows with (an amount's two); -1 or
    // missing: as it is.
    void Enlazar(const QStringList& nombres, ado::FilasCrudas filas, QVector<int> decimales = {});
    // The same from rows of values ([row][field]).
    void Enlazar(const QStringList& nombres, const QVector<QVector<QVariant>>& filas, QVector<int> decimales = {});
    void Limpiar();

    int Rows() const { return 1 + filas_; }
    int Cols() const { return cols_; }
    void SetRows(int filas);
    void SetCols(int cols);
    // Appends a row at the bottom (the totals rows).
    void AgregarFila();
    // Rows that came from the recordset (the rest were added).
    int FilasDatos() const { return filasDatos_; }

    QString TextMatrix(int fila, int col) const;
    // The decimals the numbers of a column show with (an amount's); -1: as they are.
    int Decimales(int col) const;
    // TextMatrix(fila, col).size(), without copying a text value.
    qsizetype LargoTexto(int fila, int col) const;
    // Sees the texts of the rows below the header as LargosMaximos goes
    // over them; a text is made for it only where it asks for one of that
    // length in that column.
    class VisorTextos {
    public:
        virtual ~VisorTextos() = default;
        virtual bool Quiere(int col, qsizetype largo) const = 0;
        // The same of a number's text: digits, a sign and the decimal
        // separator only.
        virtual bool QuiereCifras(int col, qsizetype largo) const { return Quiere(col, largo); }
        // The shortest length Quiere(col, ·) still takes, for a pass that
        // asks only again after each Ver.
        virtual qsizetype LargoQuerido(int col) const = 0;
        virtual void Ver(int col, QStringView texto) = 0;
        // A text of ASCII letters only, as its bytes. The bytes handed to
        // VerAscii and VerUtf8 are the page's own and stay as they are until
        // LargosMaximos returns. Both answer LargoQuerido(col) after it.
        virtual qsizetype VerAscii(int col, QLatin1StringView texto) {
            Ver(col, QString(texto));
            return LargoQuerido(col);
        }
        // A text as its UTF-8 bytes.
        virtual qsizetype VerUtf8(int col, QByteArrayView texto) {
            Ver(col, QString::fromUtf8(texto));
            return LargoQuerido(col);
        }
        // Where a page's rows were weighed with these as they were read,
        // a column of texts shows the visitor only its heaviest one, and
        // the visitor must take the heaviest as the one it wants (the
        // first of them in the rows' order).
        virtual const ado::PesosLetras* Pesos() const { return nullptr; }
    };
    // The longest TextMatrix of each column from 1 on, header included
    // ([0] is not measured).
    QVector<qsizetype> LargosMaximos(VisorTextos* visor = nullptr) const;
    void SetTextMatrix(int fila, int col, const QString& texto);

    // The cells a search on the page found, in `color` over any other
    // colour, until the next search on the page or the next page.
    void MarcarCeldas(const QList<QPoint>& celdas, const QColor& color);
    QColor CellBackColor(int fila, int col) const;
    void SetCellBackColor(int fila, int col, const QColor& color);
    bool CellFontBold(int fila, int col) const;
    void SetCellFontBold(int fila, int col, bool negrita);
    // Column 0 of rows 1..filas shows base + row, written once for the page.
    void SetNumeracion(qint64 base, int filas) { baseNumero_ = base; filasNumeradas_ = filas; }
    // Every second data row painted (rows 2, 4, ...) from column 1 on.
    void SetColorIntercalado(const QColor& color) { intercalado_ = color; }

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    // Repaints the whole view after a run of cell changes.
    void Refrescar();

private:
    static quint64 Clave(int fila, int col) { return (quint64(quint32(fila)) << 32) | quint32(col); }
    QVariant Valor(int fila, int col) const;

    int filas_ = 1;        // rows below the header
    int cols_ = 2;
    int filasDatos_ = 0;
    QStringList encabezado_;
    ado::FilasCrudas filasPagina_;
    QVector<int> decimales_;
    // A data cell (1-based row, column from 1); null when none.
    const ado::FilasCrudas::Celda* Dato(int fila, int col) const;
    // The length of a data cell's text (its column's Decimales given), shown
    // to `visor` when it asks. `mostrada`, when given, is set once the cell
    // was shown to `visor`.
    qsizetype MedirCelda(const ado::FilasCrudas::Celda& celda, int col, int decimales, VisorTextos* visor,
                         bool* mostrada = nullptr) const;
    // A text cell shown to `visor`; what it answers.
    qsizetype VerTexto(const ado::FilasCrudas::Celda& celda, int col, VisorTextos& visor) const;
    QHash<quint64, QString> textos_;
    QHash<quint64, QColor> colores_;
    QSet<quint64> marcas_;
    QColor colorMarcas_;
    QHash<quint64, bool> negritas_;
    QColor intercalado_;
    qint64 baseNumero_ = 0;
    int filasNumeradas_ = 0;
};

// The page list's entries "1".."n", made when shown: the list costs nothing
// however many pages there are.
class ModeloPaginas : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void SetCantidad(qint32 n);
    qint32 Cantidad() const { return n_; }
    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
private:
    qint32 n_ = 0;
};

}  // namespace grid
