#pragma once
#include <cstdint>

#include "platform/controls.h"
#include "platform/form_on_demand.h"
#include "platform/graphics.h"

// The leader wizard: the sizes of a measurement or reference leader, handed
// to the click engine, which draws the leader from the next clicks.
class TForm_Leader : public TForm {
 public:
  TForm_Leader();
  // Sizes in cm whatever the user unit.
  double arrowscale = 100;
  double arrowwidthbase = 1.0, arrowheightbase = 1.0;
  double cdimbase = 2.0, ddimbase = 1.0, edimbase = 1.0;
  double arrowwidth = 1.0, arrowheight = 1.0;
  double cdimentry = 2.0, ddimentry = 1.0, edimentry = 1.0;
  double adim = 1.0, bdim = 1.0, cdim = 2.0, ddim = 1.0, edim = 1.0;  // what the click engine draws
  uint8_t leaderfirstpt = 0;  // the first click of a leader is done

  TButton *Button1, *Button2;
  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  TPageControl* PageControl1;
  TTabSheet *TabSheet1, *R, *RadiusSheet, *DiameterSheet;
  TImage *Image1, *Image2;
  TRadioButton *RadioButton1, *RadioButton2;

  void InsertLeaderOnClickEvent();
  void OnClickEvent();  // Exit
  void LeaderOnCloseEvent();
  void ScaleFactOnChangeEvent();
  void ScaleFactOnClickEvent();
  void HeightOnChangeEvent();
  void HeightOnClickEvent();
  void WidthOnChangeEvent();
  void WidthOnClickEvent();
  void CdimOnChangeEvent();
  void DdimOnChangeEvent();
  void EdimOnChangeEvent();
  void TabSheet1OnShowEvent();
  void TabSheet1OnHideEvent();
  void RadioButton1OnClickEvent();
  void RadioButton2OnClickEvent();

 private:
  int shownpage_ = 1;
  void typing(TEdit* edit);
  void dimChanged(TEdit* edit, double& entry, double& base);
  void rectangularLabels();
  void showReference(int picture);
};
extern FormOnDemand<TForm_Leader> Form_Leader;
