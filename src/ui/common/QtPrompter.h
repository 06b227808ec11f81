#pragma once

#include "core/common/Prompter.h"

class QWidget;

namespace tidewell {

/// Shows each message as a modal QMessageBox over the given parent.
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer ask(const QString& caption, const QString& text, Icon icon, Buttons buttons) override;

private:
    QWidget* parent_;
};

} // namespace tidewell
