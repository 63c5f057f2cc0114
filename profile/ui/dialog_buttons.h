#pragma once
// The button row of the profile window's small dialogs: "Εντάξει" (the
// default button) and "Άκυρο" at the right, Cancel rejecting the dialog.
#include "core/translate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace vialtro {

inline QHBoxLayout* OkCancelRow(QDialog& Dialog, QPushButton*& Ok, const char* OkName, QPushButton*& Cancel,
                                const char* CancelName)
{
    Ok = new QPushButton(QString::fromStdString(TranslateText("Εντάξει")), &Dialog);
    Ok->setObjectName(OkName);
    Ok->setDefault(true);
    Cancel = new QPushButton(QString::fromStdString(TranslateText("Άκυρο")), &Dialog);
    Cancel->setObjectName(CancelName);
    QObject::connect(Cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

}  // namespace vialtro
