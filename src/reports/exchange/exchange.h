#pragma once
// The entries of the main window's data menu that this library serves.
#include "reports/exchange/accounting_export.h"
#include "reports/exchange/article_import.h"
#include "reports/exchange/order_report.h"
#include "reports/exchange/shift_report.h"
#include "reports/exchange/usb_backup.h"
#include "reports/exchange/usb_takeback.h"
