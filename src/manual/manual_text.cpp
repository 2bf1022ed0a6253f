/*
 * Holds the manual as three adjacent raw string literals, TITLE, TICKETS and YEAR, which the
 * compiler joins into one string that manual_text splits at each '\n'. The first part sets out the
 * terms used (machine, workers, operation, process, order), what is tracked on one machine in one
 * shift, the nine ticket groups, and a wire-drawing example. The second walks through filling the
 * raw-material, consumable and downtime tickets of that example. The third covers product tickets,
 * the year of tickets made ahead (365 × 3 × 4 × 9 = 39,420), and the four-day rotation of crew
 * groups A to D. Headings are found later from the rule lines beneath them.
 */
#include "manual/manual.h"

namespace manual {

// The manual, one line per source line. It starts with the first line after the opening
// line end: two blank lines, then the title banner.
const char* manual_source()
{
    // Each literal opens with the line end after its delimiter and closes right after a line end,
    // so the joins fall between lines and never glue two lines together. The line layout matters
    // to manual_lines: a line becomes a heading only when the line under it is a run of at least
    // three '=' or '-' with nothing else after the indent. A dashed underline broken by spaces, as
    // in the soap and crew-group tables, stays plain text. Text after the final line end would be
    // dropped by manual_text.
    return
R"TITLE(

   =============================================================
   K O N C E P T  PROGRAMA K U P O N  ZA PRAĆENJE PROIZVODNJE
   =============================================================



   K O R I Š Ć E N A  T E R M I N O L O G I J A



   P R O I Z V O D N A  R A D N A  M A Š I N A  (PM)
   ==================================================

   Proizvodna radna mašina nalazi se u proizvodnom pogonu i izvršava jednu
   proizvodnu operaciju u okviru jednog od proizvodnih procesa i po jednom
   od proizvodnih naloga.

   Program mora da ima listu "LISTA PROIZVODNIH RADNIH MAŠINA" u kojoj
   svaka mašina ima svoju šifru, svoj barkod i svoj naziv.

   Šifra mašine mora biti jednaka inventarskom broju mašine u registru
   osnovnih sredstava firme.

   Barkod mašine je interni barkod, EAN-13 napravljen od šifre mašine ili
   dobijen na drugi način, po kome barkod čitač pronalazi mašinu u
   programima.

   Naziv mašine je trgovački naziv proizvođača mašine ili interni naziv
   mašine u firmi; može bilo koji od ta dva.



   P R O I Z V O D N I  R A D N I C I (PR)
   ==================================================

   Program mora da ima listu "LISTA RADNIKA NA PROIZVODNIM RADNIM MAŠINAMA"
   u kojoj svaki radnik ima svoju šifru, svoj barkod i svoje ime.

   Šifra radnika mora biti jednaka šifri radnika u programu za obračun
   zarada i u kadrovskoj evidenciji firme, ako ona postoji.

   Barkod radnika je EAN-13 napravljen od šifre radnika.

   Ime radnika sadrži prezime, ime i radno mesto, na primer:

                  PETROVIĆ MARKO > RUKOVAOC NA MAŠINI
                  JOVANOVIĆ ZORAN > ŠEF SMENE
                  NIKOLIĆ DRAGAN > VILJUŠKARISTA



   P R O I Z V O D N A  O P E R A C I J A  (PO)
   ============================================

   Proizvodna operacija je tok rada na proizvodu ili poluproizvodu na
   jednoj proizvodnoj radnoj mašini. Postoji pet operacija i svaka je
   posebna operacija:

                - ulaz repromaterijala (sirovine) na mašinu,
                - obrada materijala na mašini,
                - izlaz poluproizvoda iz mašine,
                - izlaz gotovih proizvoda iz mašine,
                - zastoj mašine (opravka, zamena delova, podešavanje,
                  kvar u okruženju mašine).


   P R O I Z V O D N I  P R O C E S  (PP)
   ======================================

   Proizvodni proces obuhvata jednu ili više proizvodnih operacija koje se
   izvršavaju na jednoj ili više proizvodnih radnih mašina.


   P R O I Z V O D N I  N A L O G  (PN)
   ====================================

   Proizvodni nalog je dokument koji tačno određuje jedan proizvodni
   proces, sa svim operacijama koje su mu potrebne, sa svim repro,
   potrošnim i drugim materijalima potrebnim za poluproizvod ili gotov
   proizvod koji iz njega nastaje i sa radnim satima potrebnim da se on
   završi.






   ===========================================================
   PRAĆENJE PROCESA PROIZVODNJE NA RADNIM PROIZVODNIM MAŠINAMA
   ===========================================================

   Proces proizvodnje odvija se na jednoj ili više proizvodnih radnih
   mašina. U njemu se troši repromaterijal, potrošni i drugi materijal,
   rad radnika, energija i amortizacija mašina, a iz njega nastaje gotov
   proizvod ili poluproizvod za dalju preradu.

   Ovaj sistem prati deo procesa proizvodnje koji se odvija na jednoj
   proizvodnoj radnoj mašini, odnosno sve operacije na toj mašini u jednoj
   smeni. Beleže se podaci iz kojih se može analizirati svaka pojedinačna
   operacija: cena koštanja, efikasnost, ekonomičnost, brzina, problemi i
   zastoji, gubici i isplativost.

   Analiza po mašini i po operaciji daje pogonu informacije za planiranje
   unapređenja proizvodnje.






   =================================================================
   PRAĆENJE PROIZVODNE OPERACIJE NA JEDNOJ PROIZVODNOJ RADNOJ MAŠINI
   =================================================================

   Praćenje se obavlja na industrijskom panel računaru sa monitorom
   osetljivim na dodir (touch screen) i sa ručnim barkod čitačem, koji je
   postavljen u pogonu pored mašine i na kome radi ovaj program.

   Računar stoji pored jedne mašine ili pored grupe mašina; jedan računar
   sa ovim programom opslužuje najviše 4 mašine u ovoj verziji programa.

   Rukovalac mašine unosi podatke svoje operacije, za svoju mašinu, prstom
   na virtuelnoj tastaturi i barkod čitačem (bežični Bluetooth čitač), u
   KUPONE te mašine.

   Uneti podaci čuvaju se kao KUPONI u centralnoj bazi podataka programa i
   služe za analize i izveštaje o svakoj mašini i o celom pogonu.

   KUPONI su kartice koje sadrže sve podatke potrebne za analize i
   izveštaje, svaki o tačno jednoj operaciji na jednoj mašini.

   Na jednoj mašini beleži se devet operacija preko devet grupa KUPONA:

    B  START SMENE        - datum i vreme kada mašina počinje rad u smeni
    S  REPROMATERIJAL     - ulaz na mašinu ostatka iz prethodne smene
    S  REPROMATERIJAL     - ulaz na mašinu onoga što je trebovano za smenu
    M  POTROŠNI MATERIJAL - ulaz na mašinu ostatka iz prethodne smene
    M  POTROŠNI MATERIJAL - ulaz na mašinu onoga što je trebovano za smenu
    Z  ZASTOJI            - vreme kada mašina nije radila, sa opisom
    P  POLUPROIZVODI      - izlaz poluproizvoda i škarta iz mašine
    G  GOTOVI PROIZVODI   - izlaz gotovih proizvoda i škarta iz mašine
    E  KRAJ SMENE         - datum i vreme kada mašina završava rad u smeni

   Svaka grupa osim B i E može imati proizvoljan broj KUPONA. KUPONI se
   otvaraju i popunjavaju između početka i kraja smene u kojoj mašina radi.



   Najprostiji primer jednog proizvodnog procesa:
   ----------------------------------------------

   Čelična žica prečnika 5 mm (repromaterijal) izvlači se u gotovu čeličnu
   žicu prečnika 2,4 mm na mašini za izvlačenje žice.

   Na startu mašina prima kao repromaterijal kotur žice od 5 mm težine
   1,2 tone. Kotur se postavlja na mašinu i izvlači (kalibriše) na 2,4 mm.

   Kao potrošni materijal troše se sapun za podmazivanje, ulje, pamuk za
   čišćenje i slično.

   Zastoji nastaju zbog nestanka struje, rashladne vode ili komprimovanog
   vazduha, zbog pucanja žice i njenog zavarivanja, zbog oštećenih
   vučnih alata i njihove zamene, zbog kvarova i zbog drugih uzroka.

   Na kraju, na drugom kraju mašine izlazi kotur žice od 2,4 mm težine
   1,1 tone kao gotov proizvod.

      ***
         Kada proizvodni nalog ovu žicu šalje dalje na izvlačenje na 1 mm,
         kotur je poluproizvod, a ne gotov proizvod.
      ***

   Za ovaj proizvodni proces KUPONI se popunjavaju ovako:
)TITLE"
R"TICKETS(


   ----------------------------------------------------------------------
   Na startu izvršenja proizvodnog procesa izvlačenja sa 5 mm na 2,4 mm
   ----------------------------------------------------------------------


   1. Prvo se otvori KUPON:

                     REPRO MATERIJAL
                     ULAZ REPRO MATERIJALA NA RADNU MAŠINU


      1.1. U polje   BARKOD REPROMATERIJALA
      -------------------------------------
      barkod repromaterijala skenira se ručnim barkod čitačem sa
      dokumenta proizvodnog naloga.


      1.2. U polje   KOLIČINA
      -----------------------
      količina se upisuje na virtuelnoj tastaturi, bez jedinice mere.
      Jedinica mere je ona u kojoj se artikal vodi u materijalnom
      knjigovodstvu firme: t=tona, Kg=kilogram, g=gram, kom=komad ili
      bilo koja druga. U primeru se upisuje 1,2 što znači 1,2 tone ili
      1,2 kilograma, zavisno od jedinice mere artikla.


      1.3. U polje   VREME
      --------------------
      upisuje se vreme kada je repromaterijal primljen na mašinu
      (početak operacije), u formatu
                             sat:minut (HH:MM)
      Dugme pored polja upisuje trenutno vreme računara.


      1.4. U polje   DATUM
      --------------------
      upisuje se datum prijema repromaterijala, u formatu
                             dan.mesec.godina (DD.MM.YYYY)
      Dugme pored polja upisuje trenutni datum računara.


      1.5. U polje   PROIZVODNI NALOG - BROJ ILI BARKOD NALOGA
      --------------------------------------------------------
      barkod naloga skenira se sa dokumenta proizvodnog naloga.


      1.6. U polje   ŠEF SMENE - IME ILI BARKOD LICA
      ----------------------------------------------
      barkod šefa smene skenira se sa kartice sa barkodovima radnika
      mašine, koja stoji pored mašine.


      1.7. U polje   RADNIK U SMENI - IME ILI BARKOD LICA
      ---------------------------------------------------
      barkod rukovaoca mašine skenira se sa iste kartice sa
      barkodovima radnika mašine.


   POSEBNO:
   Ako repromaterijal nestane u toku operacije i na mašinu se donese nova
   količina, otvara se novi KUPON.

   Svaki različiti repromaterijal koji se koristi dobija svoj KUPON.




   -------------------------------------------------------------------
   U toku izvršenja proizvodnog procesa izvlačenja sa 5 mm na 2,4 mm
   -------------------------------------------------------------------


   2. otvori se KUPON:

                     POTROŠNI MATERIJAL
                     UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI


      2.1. U polje   BARKOD POTROŠNOG MATERIJALA
      ------------------------------------------
      barkod potrošnog materijala skenira se sa liste
      "LISTA BARKODOVA POTROŠNOG MATERIJALA" koja prati mašinu.

      ***
      Svaka mašina ima samo mali, ograničen broj potrošnih materijala,
      pa je njihova lista kratka i stoji uz mašinu.
      ***


      2.2. U polje   KOLIČINA
      -----------------------
      količina se upisuje na virtuelnoj tastaturi, bez jedinice mere,
      na primer 12 (12 tona, kilograma ili komada, zavisno od jedinice
      mere artikla u materijalnom knjigovodstvu).


      2.3. U polje   VREME
      --------------------
      upisuje se vreme prijema materijala na mašinu, u formatu
                             sat:minut (HH:MM)


      2.4. U polje   DATUM
      --------------------
      upisuje se datum, u formatu
                             dan.mesec.godina (DD.MM.YYYY)


      2.5. U polje   PROIZVODNI NALOG - BROJ ILI BARKOD NALOGA
      --------------------------------------------------------
      barkod naloga skenira se sa dokumenta proizvodnog naloga.


      2.6. U polje   ŠEF SMENE - IME ILI BARKOD LICA
      ----------------------------------------------
      barkod se skenira sa kartice sa barkodovima radnika mašine.


      2.7. U polje   RADNIK U SMENI - IME ILI BARKOD LICA
      ---------------------------------------------------
      barkod se skenira sa kartice sa barkodovima radnika mašine.


   POSEBNO:
   Svaki različiti potrošni materijal dobija svoj KUPON.

   Potrošni materijal koji se troši dve ili više smena prima se i beleži
   u celosti u jednoj smeni na posebnom KUPONU; u svakoj sledećoj smeni
   novi KUPON za taj materijal beleži količinu prenetu iz prethodne smene.


   Na primer:

   vreća sapuna za podmazivanje od 25 Kg

              smena 1             smena 2             smena 3
              -------             -------             -------
      primljeno   25 Kg           18 Kg               10 Kg
      utrošeno     7 Kg            8 Kg               10 Kg

   To su tri KUPONA, jedan u svakoj smeni; utrošak se meri vaganjem na
   kraju smene, pa mašina mora imati sredstvo za merenje sapuna. Na isti
   način radi se i u sličnim slučajevima sa repromaterijalom.




   -------------------------------------------------------------------
   U toku izvršenja proizvodnog procesa izvlačenja sa 5 mm na 2,4 mm
   -------------------------------------------------------------------


   3. otvori se KUPON:

                     ZASTOJ U RADU MAŠINE
                     KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE


      3.1. U polje   BARKOD
      ---------------------
      barkod zastoja skenira se sa liste "LISTA BARKODOVA ZASTOJA
      MAŠINE" (zove se i "LISTA ZASTOJA MAŠINE") koja prati mašinu.

      ***
      Svaka mašina ima samo mali, ograničen broj mogućih zastoja, pa je
      njihova lista kratka i stoji uz mašinu.
      ***


      3.2. U polje   KOLIČINA
      -----------------------
      upisuje se ukupno trajanje zastoja samo u minutima (MIN), na
      primer 125. Količina nastaje sama: vreme završetka minus vreme
      početka zastoja.


      3.3. U polje   VREME POČETKA
      ----------------------------
      upisuje se vreme početka zastoja, u formatu
                             sat:minut:sekunda (HH:MM:SS) sekunde su :00
      na primer 11:11:00


      3.4. U polje   VREME ZAVRŠETKA
      ------------------------------
      upisuje se vreme završetka zastoja, u formatu
                             sat:minut:sekunda (HH:MM:SS) sekunde su :00
      na primer 12:11:00


      3.5. U polje   DATUM POČETKA
      ----------------------------
      upisuje se datum početka zastoja, u formatu
                             dan.mesec.godina (DD.MM.YYYY)


      3.6. U polje   DATUM ZAVRŠETKA
      ------------------------------
      upisuje se datum završetka zastoja, u formatu
                             dan.mesec.godina (DD.MM.YYYY)
      Svako polje vremena i datuma ima dugme koje upisuje trenutno
      vreme ili datum računara.


      3.7. U polje   PROIZVODNI NALOG - BROJ ILI BARKOD NALOGA
      --------------------------------------------------------
      barkod naloga skenira se sa dokumenta proizvodnog naloga, ili se
      nalog uzima iz registra (liste) proizvodnih naloga.


      3.8. U polje   ŠEF SMENE - IME ILI BARKOD LICA
      ----------------------------------------------
      barkod se skenira sa kartice sa barkodovima radnika mašine.


      3.9. U polje   RADNIK U SMENI - IME ILI BARKOD LICA
      ---------------------------------------------------
      barkod se skenira sa kartice sa barkodovima radnika mašine.


   POSEBNO:
   Svaki različiti zastoj dobija svoj KUPON.


   VRSTE ZASTOJA
   -------------

   1. ZASTOJ ZBOG PROBLEMA VAN MAŠINE
   ZASTOJ VAN MAŠINE (INSTALACIJE STRUJE, VODE ILI VAZDUHA) OTKLANJA SE NA
   TIM INSTALACIJAMA, A NJEGOV KUPON BELEŽI UKUPNO TRAJANJE ZASTOJA U
   MINUTIMA. VREME OTKLANJANJA NE BELEŽI SE NA POSEBNOM KUPONU.

   2. ZASTOJ ZBOG PROBLEMA NA MAŠINI
   ZA ZASTOJ NA MAŠINI (ZAMENA POKVARENOG DELA, OPRAVKA) JEDAN KUPON BELEŽI
   ZASTOJ U MINUTIMA OD POČETKA DO KRAJA ZASTOJA, A JOŠ JEDAN KUPON VREME
   OTKLANJANJA, OD POČETKA DO KRAJA OTKLANJANJA. VREME OTKLANJANJA SADRŽANO
   JE U ZASTOJU KOJI JE PRVI ZABELEŽEN.
)TICKETS"
R"YEAR(



   -------------------------------------------------------------------
   Na kraju izvršenja proizvodnog procesa izvlačenja sa 5 mm na 2,4 mm
   -------------------------------------------------------------------


   4. otvori se KUPON:

                     POLUPROIZVODI
                     IZLAZ POLUPROIZVODA IZ RADNE MAŠINE
                     ili
                     GOTOVI PROIZVODI
                     IZLAZ GOTOVIH PROIZVODA IZ RADNE MAŠINE


      4.1. U polje   BARKOD PROIZVODA
      -------------------------------
      barkod proizvoda skenira se ručnim barkod čitačem sa dokumenta
      proizvodnog naloga.


      4.2. U polje   KOLIČINA
      -----------------------
      količina se upisuje na virtuelnoj tastaturi, bez jedinice mere, na
      primer 1,1 (1,1 tona ili 1,1 kilogram, zavisno od jedinice mere
      artikla u materijalnom knjigovodstvu).


      4.3. U polje   VREME
      --------------------
      upisuje se vreme kada je proizvod izašao iz mašine (kraj
      operacije), u formatu
                             sat:minut (HH:MM)


      4.4. U polje   DATUM
      --------------------
      upisuje se datum, u formatu
                             dan.mesec.godina (DD.MM.YYYY)


      4.5. U polje   PROIZVODNI NALOG - BROJ ILI BARKOD NALOGA
      --------------------------------------------------------
      barkod naloga skenira se sa dokumenta proizvodnog naloga.


      4.6. U polje   ŠEF SMENE - IME ILI BARKOD LICA
      ----------------------------------------------
      barkod se skenira sa kartice sa barkodovima radnika mašine.


      4.7. U polje   RADNIK U SMENI - IME ILI BARKOD LICA
      ---------------------------------------------------
      barkod se skenira sa kartice sa barkodovima radnika mašine.


   POSEBNO:
   Proizvod koji je završen i predat iz mašine kao jedno pakovanje dobija
   jedan KUPON; kao više odvojenih pakovanja, po jedan KUPON za svako
   pakovanje.

   Količina sa nedozvoljenim greškama dobija svoj KUPON, a količina se
   upisuje sa znakom minus; to je otpis.

   Količina proglašena škartom upisuje se u polje škarta KUPONA koji već
   sadrži proizvedenu količinu.

   Svaki različiti proizvod dobija svoj KUPON.






   ===============
   TIPS AND TRICKS
   ===============

   Na početku poslovne godine, ili kada god tokom godine počne njegova
   upotreba, program pravi KUPONE cele godine za svih 365 dana tekuće
   poslovne godine; godina se uzima iz sistemskog datuma računara.

   Računica:
   365 dana x 3 smene = 1095 smena
   1095 smena x 4 mašine po smeni = 4380 mašina u smenama
   4380 x 9 KUPONA po mašini i smeni = 39.420 KUPONA za sve smene i mašine

   To se radi iz menija:
        * Administrator
        * Napravi radnu arhivu kupona

   Korisnik posle toga samo bira datum smene, jednu od smena 1, 2 ili 3,
   jednu od mašina 1 do 4, zatim pritisne "KUPONI" i izabere grupu KUPONA
   S, M, Z, P ili G. Otvara se lista KUPONA te grupe na toj mašini sa
   jednim, dva ili više KUPONA; korisnik otvori jedan i popuni ga.

   Svaki napravljeni KUPON već sadrži:
       - datum smene (u primeru godine datumi od 01.01.2022 do 31.12.2022,
         365 dana),
       - broj smene (tri smene jednog datuma),
       - broj mašine (četiri mašine u smeni),
       - ime šefa smene (jedan u smeni),
       - ime rukovaoca mašine (jedan na mašini).

   Imena program pronalazi po svom algoritmu, koji ovde nije objašnjen.
   Korisnik mora samo pravilno upisati radnike u grupe koje čine smene: u
   registru radnika formiraju se grupe A, B, C i D. Grupe se smenjuju na
   smenama, tako da tri grupe uvek rade u tri smene, a četvrta toga dana
   odmara.

   Primer grupa:

              Grupa A        Grupa B        Grupa C        Grupa D
              -------        -------        -------        -------
              šef1           šef2           šef3           šef4
              radnik1        radnik5        radnik9        radnik13
              radnik2        radnik6        radnik10       radnik14
              radnik3        radnik7        radnik11       radnik15
              radnik4        radnik8        radnik12       radnik16

  Zatim se KUPONI godine prave iz istog menija, a program pravi smene od
  1. januara godine ovim redom, koji se ponavlja svaka četiri dana:

  01.01.2022
  smena 1 - grupa A
  smena 2 - grupa B
  smena 3 - grupa C
  odmara  - grupa D

  02.01.2022
  smena 1 - grupa D
  smena 2 - grupa A
  smena 3 - grupa B
  odmara  - grupa C

  03.01.2022
  smena 1 - grupa C
  smena 2 - grupa D
  smena 3 - grupa A
  odmara  - grupa B

  04.01.2022
  smena 1 - grupa B
  smena 2 - grupa C
  smena 3 - grupa D
  odmara  - grupa A

  ...pa ponovo

  05.01.2022
  smena 1 - grupa A
  smena 2 - grupa B
  smena 3 - grupa C
  odmara  - grupa D


  Kasni početak: pogon koji počne da koristi program 20.07.2022 može
  zateći svoje grupe van reda, na primer u pogonu grupa C radi prvu
  smenu 20.07.2022, a u programu je tada u prvoj smeni grupa A.
  Tada se radnici upisani u grupu A prevode u grupu C iz menija:
        * Administrator
        * Promena grupe radnika
  zatim se KUPONI godine ponovo prave iz menija:
        * Administrator
        * Napravi radnu arhivu kupona
  i sve dolazi na svoje mesto.


   Ažurirano 25.07.2022
   Ažurirano 16.04.2021





)YEAR";
}

} // namespace manual
