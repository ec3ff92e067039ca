#pragma once
// The print command's page fitting.
class PrintingOptions {
 public:
  // Scales the printout so that the whole work area fits the page: takes
  // the page in printer pixels and the printer's pixels per inch, sets the
  // main form's printscale to the larger of the two ratios work area / page
  // and divides its pixelspercm by it.
  static void fitToPage(double pagewidth, double pageheight, double printerppi);
};
