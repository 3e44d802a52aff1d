#pragma once
// Requests of a document thread to its own window and to the main window.
// A sent request waits for the window's answer; a posted one does not.

// To the own window:
inline constexpr int UM_CARET = 2036;           // sent; lParam 0 hide, 1 make and show, 2 move to wParam (x << 16 | y)
inline constexpr int UM_LAYOUT_FUNCKEYS = 2037; // posted; lay out the function-key bar
inline constexpr int UM_SCROLLBAR = 2050;       // sent; lParam = address of the screen's ScrollRequest
inline constexpr int UM_IME = 2074;             // posted; input-method state and composition window
// Posted only under a test log, after the screen wrote that it waits for
// input: the window writes "screen painted <n>" once it painted what the
// thread drew before.
inline constexpr int UM_PAINT_WITNESS = 2090;

// To the main window (sorvi::commands::MainWindowRequests):
inline constexpr int UM_FIND_STRING = 1087; // sent; lParam = address of a FindStringRecord
// The print job's windows are asked by the print engine with the job itself
// (MainWindowRequests::ShowPreview, PrintProgress, SelectPrinter,
// SelectPrinterLevel and PdfWritten), never by number; their numbers name them in logs.
inline constexpr int UM_SHOW_PREVIEW = 2040;         // the finished preview job, shown modally
inline constexpr int UM_PRINT_PROGRESS = 2044;       // the job's progress window shown or closed
inline constexpr int UM_SELECT_PRINTER = 2045;       // the job's output target
inline constexpr int UM_NOTHING = 2047;              // accepted and ignored
inline constexpr int UM_PRINT_CONDITIONS = 2048;     // sent; wParam non-zero for a PDF output; lParam = the title
inline constexpr int UM_POPUP_MENU = 2049;           // posted; lParam = the pop-up menu (sorvi::commands::Bar)
inline constexpr int UM_BUSY_CURSOR = 2052;          // sent; lParam 1 hourglass, 0 normal cursor
inline constexpr int UM_SELECT_PRINTER_LEVEL = 2053; // the job's output target with a total level
inline constexpr int UM_PDF_WRITTEN = 2075;          // the PDF notice of the job that wrote the file
