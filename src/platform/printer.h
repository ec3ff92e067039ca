#pragma once
// The printer in the classic shape: a document begun and ended, a page size
// in device pixels and a canvas to draw on while the document is open.
// Printing to a PDF file needs no printer at all.
#include <memory>
#include <string>

#include "platform/graphics.h"

class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  std::string Title;  // the document name
  // A PDF file to print into instead of the system printer ("" = printer).
  void SetOutputFile(const std::string& path);
  std::string OutputFile() const;
  void SetLandscape(bool landscape);
  bool Landscape() const;

  // Opens the document; false when the printer or file cannot be started.
  // A PDF file is written beside its target and takes its place only when
  // the document is complete (EndDoc).
  bool BeginDoc();
  void NewPage();
  // Closes the document; false when it could not be completed. A PDF file
  // that could not be written whole leaves the file of that name as it was.
  bool EndDoc();
  // Closes a document that failed midway: a PDF file is not written (the
  // file of that name stays as it was); a printer gets what was drawn.
  void AbandonDoc();
  bool Printing() const;
  // The system's error number of the last BeginDoc or EndDoc that failed to
  // write a PDF file, 0 otherwise.
  int Error() const;

  // The printable page in device pixels, and the device's dots per inch.
  int PageWidth() const;
  int PageHeight() const;
  int Resolution() const;

  // The canvas of the open document (a canvas that draws nothing while no
  // document is open).
  TCanvas& Canvas();

  // For tests: draw on this canvas and report this page size and resolution
  // instead of the printer's. nullptr returns to the printer.
  void SetTestCanvas(TCanvas* canvas, int pageWidth, int pageHeight, int resolution = 600);

  struct Impl;
  Impl& impl() { return *d_; }

 private:
  std::unique_ptr<Impl> d_;
};

// The one printer of the program.
TPrinter* Printer();
