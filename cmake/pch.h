// Headers nearly every translation unit includes; compiled once. Kept to the headers the code
// base uses everywhere: a precompiled header of whole Qt modules is several hundred megabytes,
// and loading it made every compile slower than compiling without one.
#pragma once
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QList>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QVariant>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QPointer>
#include <QColor>
#include <QFont>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <string>
#include <vector>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <stdexcept>
