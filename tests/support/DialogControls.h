#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace tidewell::test {

/// The controls of a dialog under test, found by their object names.
inline QLineEdit* edit(QDialog& d, const char* name) {
    return d.findChild<QLineEdit*>(QLatin1String(name));
}
inline QPlainTextEdit* memo(QDialog& d, const char* name) {
    return d.findChild<QPlainTextEdit*>(QLatin1String(name));
}
inline QComboBox* combo(QDialog& d, const char* name) {
    return d.findChild<QComboBox*>(QLatin1String(name));
}
inline QTreeWidget* tree(QDialog& d, const char* name) {
    return d.findChild<QTreeWidget*>(QLatin1String(name));
}
inline void click(QDialog& d, const char* name) {
    d.findChild<QPushButton*>(QLatin1String(name))->click();
}

/// The entries of a choice list, in order.
inline QStringList comboTexts(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace tidewell::test
