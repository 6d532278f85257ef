#pragma once

#include <QString>

#include <cstdint>

// The first processor's clock in MHz as the system reports it (/proc/cpuinfo),
// or 0 with the system's text for why it could not be read.
std::uint32_t GetProcessorMHz(QString& text, const QString& cpuInfo = QStringLiteral("/proc/cpuinfo"));
