#pragma once
// The entries of the main window's data menu that this library serves.
#include "exchange/accounting_export.h"
#include "exchange/article_import.h"
#include "exchange/order_report.h"
#include "exchange/shift_report.h"
#include "exchange/usb_backup.h"
#include "exchange/usb_takeback.h"
