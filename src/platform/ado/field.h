#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace ado {

// One column of a recordset's current row. Value is an invalid QVariant for an
// SQL NULL; dates come back as QDateTime, texts as QString, integers as
// qint64, decimals and floats as double, binaries as QByteArray.
class Field {
public:
    Field() = default;
    Field(QString nombre, int tipo, qint64 tamano, int precision = 0, int escala = 0)
        : nombre_(std::move(nombre)), tipo_(tipo), tamano_(tamano), precision_(precision), escala_(escala) {}

    const QString& Name() const { return nombre_; }
    int Type() const { return tipo_; }
    qint64 DefinedSize() const { return tamano_; }
    int Precision() const { return precision_; }
    int NumericScale() const { return escala_; }
    bool IsNull() const { return !valor_.isValid() || valor_.isNull(); }
    const QVariant& Value() const { return valor_; }
    // Sets the value of the row being edited (AddNew / editing).
    void SetValue(const QVariant& v) { valor_ = v; cambiado_ = true; }
    void AppendChunk(const QByteArray& trozo);

    // For the recordset: loading the row does not mark the field changed.
    void Cargar(const QVariant& v) { valor_ = v; cambiado_ = false; }
    bool Cambiado() const { return cambiado_; }

private:
    QString nombre_;
    int tipo_ = 0;
    qint64 tamano_ = 0;
    int precision_ = 0;
    int escala_ = 0;
    QVariant valor_;
    bool cambiado_ = false;
};

}  // namespace ado
