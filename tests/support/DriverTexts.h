// The program's texts that the drivers compare, each in one place, as the
// Windows-1250 bytes the drivers make of the program's UTF-16 texts. This file is
// saved as UTF-8; the build compiles every source with -fexec-charset=CP1250.
#ifndef ORVENDA_DRIVER_TEXTS_H
#define ORVENDA_DRIVER_TEXTS_H

const char kMainCaption[] = "Orvenda 1.0.0";
const char kConfirmCaption[] = "Potvrzení ukončení";
const char kConfirmText[] = "Opravdu si přeješ ukončit tento program?";
const char kAboutCaption[] = "O programu ";
const char kGuideCaption[] = "Návod";
const char kCodeLabel[] = "Směrovací číslo";
const char kPlaceLabel[] = "Obec";

#endif
