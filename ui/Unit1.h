/*
 * Declares the form, whose constructor creates the controls and connects the buttons to the click
 * methods, and the globals its handlers use.
 */
#pragma once

#include "field/field.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

using vcl::TButton;
using vcl::TEdit;
using vcl::TLabel;
using vcl::TObject;

class TForm1 : public vcl::TForm {
  public:
    // These pointers have no initialisers and are unusable until the constructor assigns them.
    TLabel* Label1;
    TEdit* in1;
    TButton* Button1;
    TLabel* out1;
    TButton* Button2;
    TButton* Button3;
    TEdit* in2;
    TLabel* Label2;
    TLabel* out2;
    TButton* Button4;

    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);

    TForm1();
};

extern TForm1* Form1;
// The field the form's buttons work on.
extern field::Field Field1;
