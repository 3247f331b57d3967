#pragma once
// Texts compared as std::string, so a failure shows them readably.
#include <QString>
#include <string>

#define EXPECT_TEXTO(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
