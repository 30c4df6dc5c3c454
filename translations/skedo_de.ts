<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChangeCommands</name>
    <message>
        <source>the run is counted from 1, the newest; not %1</source>
        <translation>Die Läufe werden ab 1, dem neuesten, gezählt; nicht %1</translation>
    </message>
    <message>
        <source>task %1 has no run %2</source>
        <translation>Aufgabe %1 hat keinen Lauf %2</translation>
    </message>
    <message>
        <source>run %1 of task %2 kept no output</source>
        <translation>Lauf %1 der Aufgabe %2 hat keine Ausgabe behalten</translation>
    </message>
</context>
<context>
    <name>CliData</name>
    <message>
        <source>%1 is not a valid task file</source>
        <translation>%1 ist keine gültige Aufgabendatei</translation>
    </message>
    <message>
        <source>%1 is not a valid holiday file</source>
        <translation>%1 ist keine gültige Feiertagsdatei</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>Error! Unable to locate %1. If you wish to start Skedo as a service using the %2 command line option, you will need to re-install Skedo to correct this error.</source>
        <translation>Fehler! %1 wurde nicht gefunden. Um Skedo mit der Befehlszeilenoption %2 als Dienst zu starten, müssen Sie Skedo neu installieren, um diesen Fehler zu beheben.</translation>
    </message>
    <message>
        <source>Error! Unable to locate %1. If you wish to use the -restart command line option, you will need to re-install Skedo to correct this error.</source>
        <translation>Fehler! %1 wurde nicht gefunden. Um die Befehlszeilenoption -restart zu verwenden, müssen Sie Skedo neu installieren, um diesen Fehler zu beheben.</translation>
    </message>
</context>
<context>
    <name>CrontabLine</name>
    <message>
        <source>&quot;%1&quot; is not a value from %2 to %3</source>
        <translation>„%1“ ist kein Wert von %2 bis %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a step</source>
        <translation>„%1“ ist keine Schrittweite</translation>
    </message>
    <message>
        <source>it runs in chosen months only, and no Skedo rule does</source>
        <translation>sie läuft nur in bestimmten Monaten, was keine Skedo-Regel kann</translation>
    </message>
    <message>
        <source>it repeats by the minute within chosen hours or days</source>
        <translation>sie wiederholt sich minütlich nur zu bestimmten Stunden oder Tagen</translation>
    </message>
    <message>
        <source>a step of %1 minutes does not divide the hour, and cron starts again at each full hour</source>
        <translation>eine Schrittweite von %1 Minuten teilt die Stunde nicht, und cron beginnt zu jeder vollen Stunde neu</translation>
    </message>
    <message>
        <source>it runs at several minutes of the hour</source>
        <translation>sie läuft zu mehreren Minuten der Stunde</translation>
    </message>
    <message>
        <source>it repeats by the hour on chosen days</source>
        <translation>sie wiederholt sich stündlich nur an bestimmten Tagen</translation>
    </message>
    <message>
        <source>a step of %1 hours does not divide the day, and cron starts again at each midnight</source>
        <translation>eine Schrittweite von %1 Stunden teilt den Tag nicht, und cron beginnt zu jeder Mitternacht neu</translation>
    </message>
    <message>
        <source>it runs at several hours of the day</source>
        <translation>sie läuft zu mehreren Stunden des Tages</translation>
    </message>
    <message>
        <source>it names days of the month and weekdays, which cron runs on either</source>
        <translation>sie nennt Monatstage und Wochentage, und cron läuft an beiden</translation>
    </message>
    <message>
        <source>it runs on several days of the month</source>
        <translation>sie läuft an mehreren Tagen des Monats</translation>
    </message>
    <message>
        <source>cron skips the months without a day %1; Skedo would run on their last day</source>
        <translation>cron überspringt die Monate ohne einen %1. Tag; Skedo liefe an ihrem letzten Tag</translation>
    </message>
    <message>
        <source>a step inside a range of weekdays</source>
        <translation>eine Schrittweite in einem Bereich von Wochentagen</translation>
    </message>
    <message>
        <source>it does not run within two months</source>
        <translation>sie läuft nicht innerhalb von zwei Monaten</translation>
    </message>
    <message>
        <source>a &quot;%&quot; in the command is standard input for cron, which a task does not give</source>
        <translation>ein „%“ im Befehl ist für cron die Standardeingabe, die eine Aufgabe nicht liefert</translation>
    </message>
    <message>
        <source>the command holds quotes or redirections that a task&apos;s arguments cannot carry</source>
        <translation>der Befehl enthält Anführungszeichen oder Umleitungen, die die Argumente einer Aufgabe nicht tragen können</translation>
    </message>
    <message>
        <source>%1 is not in the crontab&apos;s PATH</source>
        <translation>%1 ist nicht im PATH der crontab</translation>
    </message>
    <message>
        <source>%1 is not a full path</source>
        <translation>%1 ist kein vollständiger Pfad</translation>
    </message>
    <message>
        <source>@reboot runs at start-up, not on a clock</source>
        <translation>@reboot läuft beim Systemstart, nicht nach der Uhr</translation>
    </message>
    <message>
        <source>%1 has no Skedo rule</source>
        <translation>für %1 gibt es keine Skedo-Regel</translation>
    </message>
    <message>
        <source>it has no command after its five times</source>
        <translation>nach den fünf Zeitfeldern folgt kein Befehl</translation>
    </message>
    <message>
        <source>it has no command</source>
        <translation>sie hat keinen Befehl</translation>
    </message>
</context>
<context>
    <name>DetailsText</name>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Weekly - Every </source>
        <translation>Wöchentlich - Jeden </translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Daily - Excluding </source>
        <translation>Täglich - Außer </translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>st</source>
        <translation>.</translation>
    </message>
    <message>
        <source>nd</source>
        <translation>.</translation>
    </message>
    <message>
        <source>rd</source>
        <translation>.</translation>
    </message>
    <message>
        <source>th</source>
        <translation>.</translation>
    </message>
    <message>
        <source> at </source>
        <translation> um </translation>
    </message>
    <message>
        <source>Monthly - Every </source>
        <translation>Monatlich - Jeden </translation>
    </message>
    <message>
        <source> Day of The Month.</source>
        <translation> Tag des Monats.</translation>
    </message>
    <message>
        <source>Monthly - Last Day of The Month</source>
        <translation>Monatlich - Letzter Tag des Monats</translation>
    </message>
    <message>
        <source>Hourly - Once Every Hour</source>
        <translation>Stündlich - Einmal pro Stunde</translation>
    </message>
    <message>
        <source>Hourly - Every </source>
        <translation>Stündlich - Alle </translation>
    </message>
    <message>
        <source> Hours</source>
        <translation> Stunden</translation>
    </message>
    <message>
        <source>Minute - Once Every Minute</source>
        <translation>Minütlich - Einmal pro Minute</translation>
    </message>
    <message>
        <source>Minute - Every </source>
        <translation>Minütlich - Alle </translation>
    </message>
    <message>
        <source> Minutes</source>
        <translation> Minuten</translation>
    </message>
    <message>
        <source>1 Hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>Don&apos;t Stop Task</source>
        <translation>Aufgabe nicht beenden</translation>
    </message>
    <message>
        <source>(clock goes forward)</source>
        <translation>(Uhr wird vorgestellt)</translation>
    </message>
    <message>
        <source>(clock goes back: first time)</source>
        <translation>(Uhr wird zurückgestellt: erstes Mal)</translation>
    </message>
    <message>
        <source>(clock goes back: second time)</source>
        <translation>(Uhr wird zurückgestellt: zweites Mal)</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>Unreadable: the stored policies are kept as they are.</source>
        <translation>Unlesbar: Die gespeicherten Richtlinien bleiben unverändert erhalten.</translation>
    </message>
    <message>
        <source>Runs once at start-up when a start was missed while Skedo was not running.</source>
        <translation>Läuft beim Start einmal, wenn ein Start verpasst wurde, während Skedo nicht lief.</translation>
    </message>
    <message>
        <source>Tries a failed run once more, after %1.</source>
        <translation>Versucht einen fehlgeschlagenen Lauf nach %1 noch einmal.</translation>
    </message>
    <message>
        <source>Tries a failed run up to %1 more times, first after %2, doubling the delay each time.</source>
        <translation>Versucht einen fehlgeschlagenen Lauf bis zu %1 weitere Male, zuerst nach %2, und verdoppelt die Wartezeit jedes Mal.</translation>
    </message>
    <message>
        <source>Tries a failed run up to %1 more times, every %2.</source>
        <translation>Versucht einen fehlgeschlagenen Lauf bis zu %1 weitere Male, alle %2.</translation>
    </message>
    <message>
        <source>A start that comes while the last run still goes on runs once right after it ends.</source>
        <translation>Ein Start, der kommt, während der letzte Lauf noch andauert, läuft einmal direkt nach dessen Ende.</translation>
    </message>
    <message>
        <source>A start that comes while the last run still goes on stops that run and starts the task again.</source>
        <translation>Ein Start, der kommt, während der letzte Lauf noch andauert, beendet diesen Lauf und startet die Aufgabe neu.</translation>
    </message>
    <message>
        <source>Waits for AC power and for the network before each launch.</source>
        <translation>Wartet vor jedem Start auf Netzstrom und auf das Netzwerk.</translation>
    </message>
    <message>
        <source>Waits for AC power before each launch.</source>
        <translation>Wartet vor jedem Start auf Netzstrom.</translation>
    </message>
    <message>
        <source>Waits for the network before each launch.</source>
        <translation>Wartet vor jedem Start auf das Netzwerk.</translation>
    </message>
    <message>
        <source>Skips the start when the wait lasts longer than %1.</source>
        <translation>Lässt den Start aus, wenn das Warten länger als %1 dauert.</translation>
    </message>
    <message>
        <source>Starts at a random moment up to %1 after each start time.</source>
        <translation>Startet zu einem zufälligen Zeitpunkt bis zu %1 nach jeder Startzeit.</translation>
    </message>
</context>
<context>
    <name>EditorAccessibility</name>
    <message>
        <source>Scheduled Task</source>
        <translation>Geplante Aufgabe</translation>
    </message>
    <message>
        <source>Next Start Date</source>
        <translation>Nächstes Startdatum</translation>
    </message>
    <message>
        <source>Next Start Time</source>
        <translation>Nächste Startzeit</translation>
    </message>
    <message>
        <source>Day of Month</source>
        <translation>Tag des Monats</translation>
    </message>
    <message>
        <source>Every how many hours</source>
        <translation>Alle wie viele Stunden</translation>
    </message>
    <message>
        <source>Every how many minutes</source>
        <translation>Alle wie viele Minuten</translation>
    </message>
    <message>
        <source>Task Description or Comments</source>
        <translation>Beschreibung oder Kommentare zur Aufgabe</translation>
    </message>
    <message>
        <source>Task Priority</source>
        <translation>Priorität der Aufgabe</translation>
    </message>
    <message>
        <source>Files that must exist</source>
        <translation>Dateien, die vorhanden sein müssen</translation>
    </message>
    <message>
        <source>Command Line Arguments</source>
        <translation>Befehlszeilenargumente</translation>
    </message>
    <message>
        <source>Stop after how many hours</source>
        <translation>Beenden nach wie vielen Stunden</translation>
    </message>
    <message>
        <source>Stop after how many minutes</source>
        <translation>Beenden nach wie vielen Minuten</translation>
    </message>
    <message>
        <source>Execute task on remote machine</source>
        <translation>Aufgabe auf entferntem Rechner ausführen</translation>
    </message>
    <message>
        <source>Computer Name of Remote Machine</source>
        <translation>Name des entfernten Rechners</translation>
    </message>
    <message>
        <source>Launch email message</source>
        <translation>E-Mail-Nachricht beim Start</translation>
    </message>
    <message>
        <source>Launch email addresses</source>
        <translation>E-Mail-Adressen beim Start</translation>
    </message>
    <message>
        <source>Completion email message</source>
        <translation>E-Mail-Nachricht nach Abschluss</translation>
    </message>
    <message>
        <source>Completion email addresses</source>
        <translation>E-Mail-Adressen nach Abschluss</translation>
    </message>
</context>
<context>
    <name>FieldSeparator</name>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Computer Name of Remote Machine</source>
        <translation>Name des entfernten Rechners</translation>
    </message>
    <message>
        <source>Files that must exist</source>
        <translation>Dateien, die vorhanden sein müssen</translation>
    </message>
    <message>
        <source>Command Line Arguments</source>
        <translation>Befehlszeilenargumente</translation>
    </message>
    <message>
        <source>Launch email message</source>
        <translation>E-Mail-Nachricht beim Start</translation>
    </message>
    <message>
        <source>Launch email addresses</source>
        <translation>E-Mail-Adressen beim Start</translation>
    </message>
    <message>
        <source>Task Description or Comments</source>
        <translation>Beschreibung oder Kommentare zur Aufgabe</translation>
    </message>
    <message>
        <source>Completion email message</source>
        <translation>E-Mail-Nachricht nach Abschluss</translation>
    </message>
    <message>
        <source>Completion email addresses</source>
        <translation>E-Mail-Adressen nach Abschluss</translation>
    </message>
    <message>
        <source>field %1</source>
        <translation>Feld %1</translation>
    </message>
    <message>
        <source>The task cannot be saved: the &quot;%1&quot; field cannot contain &quot;-!-&quot;. Please change the &quot;%1&quot; field and then try again.</source>
        <translation>Die Aufgabe kann nicht gespeichert werden: Das Feld &quot;%1&quot; darf &quot;-!-&quot; nicht enthalten. Bitte ändern Sie das Feld &quot;%1&quot; und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>FrequencyRules</name>
    <message>
        <source>Month End</source>
        <translation>Monatsende</translation>
    </message>
    <message>
        <source>Since you selected the weekly option, you must select the day of the week you want to execute your task.</source>
        <translation>Da Sie die Option „Wöchentlich“ gewählt haben, müssen Sie den Wochentag auswählen, an dem die Aufgabe ausgeführt werden soll.</translation>
    </message>
    <message>
        <source>Since you selected the daily option, you must select the days of the week you want to execute your task.</source>
        <translation>Da Sie die Option „Täglich“ gewählt haben, müssen Sie die Wochentage auswählen, an denen die Aufgabe ausgeführt werden soll.</translation>
    </message>
</context>
<context>
    <name>GridText</name>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Startet</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Hourly</source>
        <translation>Stündlich</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minütlich</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>Run Task On</source>
        <translation>Ausführen auf</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Local Machine</source>
        <translation>Lokaler Rechner</translation>
    </message>
    <message>
        <source>%1 (attempt %2 of %3)</source>
        <translation>%1 (Versuch %2 von %3)</translation>
    </message>
</context>
<context>
    <name>ImportCrontab</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a crontab</source>
        <translation>%1 ist zu groß für eine crontab</translation>
    </message>
    <message>
        <source>%1, first start %2: %3</source>
        <translation>%1, erster Start %2: %3</translation>
    </message>
    <message>
        <source>line %1: PATH: programs of the lines after it are looked for there
</source>
        <translation>Zeile %1: PATH: die Programme der folgenden Zeilen werden dort gesucht
</translation>
    </message>
    <message>
        <source>line %1: MAILTO: the completion address of the tasks after it
</source>
        <translation>Zeile %1: MAILTO: die Abschlussadresse der folgenden Aufgaben
</translation>
    </message>
    <message>
        <source>line %1: MAILTO is not used: no e-mail server is set up in Skedo
</source>
        <translation>Zeile %1: MAILTO wird nicht verwendet: in Skedo ist kein E-Mail-Server eingerichtet
</translation>
    </message>
    <message>
        <source>line %1: %2 is not carried over: a task runs in Skedo&apos;s environment
</source>
        <translation>Zeile %1: %2 wird nicht übernommen: eine Aufgabe läuft in der Umgebung von Skedo
</translation>
    </message>
    <message>
        <source>line %1: not imported, %2: %3
</source>
        <translation>Zeile %1: nicht übernommen, %2: %3
</translation>
    </message>
    <message>
        <source>line %1: would add %2
</source>
        <translation>Zeile %1: würde hinzufügen: %2
</translation>
    </message>
    <message>
        <source>line %1: added as task %2, %3
</source>
        <translation>Zeile %1: als Aufgabe %2 hinzugefügt, %3
</translation>
    </message>
    <message>
        <source>line %1: not imported, %2
</source>
        <translation>Zeile %1: nicht übernommen, %2
</translation>
    </message>
</context>
<context>
    <name>InformationSwitches</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Skedo, a desktop task scheduler.

Switches (compared as written, alone on the command line):
  -m          started at logon: start minimised to the notification area
  -start      start Skedo as its user service when that is installed and stopped
  -stop       stop the running copy or the user service
  -restart    restart the running copy or the user service

Commands (exit code 0 done, 1 refused, 2 usage):
  list [--json]             the tasks
  show N [--json]           every field of task N
  next N [--count K]        the next K starts of task N
  history [N] [--json]      the recorded runs, newest first
  export [--json]           the task file, or its tasks as JSON
  add SETTINGS              a new task; its number is printed
  edit N SETTINGS           changes the settings given
  remove N | enable N | disable N
  run N | stop N            starts or stops a run of the running Skedo
  output N [RUN]            the output of a run, 1 the newest

Settings: --program PATH or --reminder TEXT, --rule TEXT, --start &quot;YYYY-MM-DD HH:MM&quot;, --args TEXT, --stop-after 2h|30m|none, --skip-holidays, --no-skip-holidays, --wait-for FILE, --priority high|normal|low, --on MACHINE, --description TEXT, --mail-on-launch ADDR, --launch-message TEXT, --mail-on-complete ADDR, --complete-message TEXT; the policies --missed once|skip, --retry N, --retry-delay MINUTES, --retry-doubling on|off, --overlap skip|queue-one|stop-and-restart, --wait-ac on|off, --wait-network on|off, --wait-deadline MINUTES, --random-delay MINUTES.
While Skedo runs, changes go through it on the session bus (org.skedo.Skedo); otherwise the task file is changed under its lock.

Files are kept in $SKEDO_DIR when set, else in $XDG_DATA_HOME/skedo.</source>
        <translation>Skedo, ein Aufgabenplaner für den Desktop.

Schalter (werden wörtlich verglichen, allein auf der Befehlszeile):
  -m          beim Anmelden gestartet: minimiert im Benachrichtigungsbereich starten
  -start      Skedo als Benutzerdienst starten, wenn dieser installiert und angehalten ist
  -stop       die laufende Instanz oder den Benutzerdienst beenden
  -restart    die laufende Instanz oder den Benutzerdienst neu starten

Befehle (Exit-Code 0 erledigt, 1 abgelehnt, 2 Aufruf falsch):
  list [--json]             die Aufgaben
  show N [--json]           alle Felder der Aufgabe N
  next N [--count K]        die nächsten K Starts der Aufgabe N
  history [N] [--json]      die aufgezeichneten Läufe, die neuesten zuerst
  export [--json]           die Aufgabendatei oder ihre Aufgaben als JSON
  add EINSTELLUNGEN         eine neue Aufgabe; ihre Nummer wird ausgegeben
  edit N EINSTELLUNGEN      ändert die angegebenen Einstellungen
  remove N | enable N | disable N
  run N | stop N            startet oder beendet einen Lauf des laufenden Skedo
  output N [LAUF]           die Ausgabe eines Laufs, 1 der neueste

Einstellungen: --program PFAD oder --reminder TEXT, --rule TEXT, --start &quot;JJJJ-MM-TT HH:MM&quot;, --args TEXT, --stop-after 2h|30m|none, --skip-holidays, --no-skip-holidays, --wait-for DATEI, --priority high|normal|low, --on RECHNER, --description TEXT, --mail-on-launch ADRESSE, --launch-message TEXT, --mail-on-complete ADRESSE, --complete-message TEXT; die Richtlinien --missed once|skip, --retry N, --retry-delay MINUTEN, --retry-doubling on|off, --overlap skip|queue-one|stop-and-restart, --wait-ac on|off, --wait-network on|off, --wait-deadline MINUTEN, --random-delay MINUTEN.
Solange Skedo läuft, gehen Änderungen über den Sitzungsbus an Skedo (org.skedo.Skedo); sonst wird die Aufgabendatei unter ihrer Sperre geändert.

Die Dateien liegen in $SKEDO_DIR, wenn gesetzt, sonst in $XDG_DATA_HOME/skedo.</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>In order for you to execute task number %1 you must first activate the task. To activate the task, right mouse click the task you wish to execute and then from the menu, select &apos;Enable Task&apos;.</source>
        <translation>Um die Aufgabe Nummer %1 auszuführen, müssen Sie sie zuerst aktivieren. Klicken Sie dazu mit der rechten Maustaste auf die Aufgabe und wählen Sie im Menü „Aufgabe aktivieren“.</translation>
    </message>
    <message>
        <source>Execute Task?</source>
        <translation>Aufgabe ausführen?</translation>
    </message>
    <message>
        <source>Execute task number %1 now?</source>
        <translation>Aufgabe Nummer %1 jetzt ausführen?</translation>
    </message>
    <message>
        <source>Task number %1 is already running! Do you wish to run another instance of the same task?</source>
        <translation>Die Aufgabe Nummer %1 läuft bereits! Möchten Sie eine weitere Instanz derselben Aufgabe starten?</translation>
    </message>
    <message>
        <source>Task number %1 is currently running on %2! Do you wish to run stop this process?</source>
        <translation>Die Aufgabe Nummer %1 läuft gerade auf %2! Möchten Sie diesen Prozess beenden?</translation>
    </message>
    <message>
        <source>Task number %1 is currently running! Do you wish to run stop this process?</source>
        <translation>Die Aufgabe Nummer %1 läuft gerade! Möchten Sie diesen Prozess beenden?</translation>
    </message>
</context>
<context>
    <name>NextCommand</name>
    <message>
        <source>task %1 has no start date that reads</source>
        <translation>Aufgabe %1 hat kein lesbares Startdatum</translation>
    </message>
</context>
<context>
    <name>RecentRuns</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Failed: exit code %1</source>
        <translation>Fehlgeschlagen: Exit-Code %1</translation>
    </message>
    <message>
        <source>Failed: ended by signal %1</source>
        <translation>Fehlgeschlagen: durch Signal %1 beendet</translation>
    </message>
    <message>
        <source>Stopped by its limit</source>
        <translation>Durch sein Zeitlimit beendet</translation>
    </message>
    <message>
        <source>Stopped by the user</source>
        <translation>Vom Benutzer beendet</translation>
    </message>
    <message>
        <source>Failed: did not start</source>
        <translation>Fehlgeschlagen: nicht gestartet</translation>
    </message>
    <message>
        <source>Completed on %1</source>
        <translation>Abgeschlossen auf %1</translation>
    </message>
    <message>
        <source>Failed: did not execute on %1</source>
        <translation>Fehlgeschlagen: auf %1 nicht ausgeführt</translation>
    </message>
    <message>
        <source>Ended, how is not known</source>
        <translation>Beendet, Art unbekannt</translation>
    </message>
    <message>
        <source>Stopped to start again</source>
        <translation>Beendet, um neu zu starten</translation>
    </message>
</context>
<context>
    <name>RemoteCheck</name>
    <message>
        <source>%1 cannot find %2</source>
        <translation>%1 kann %2 nicht finden</translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Unable to locate %1</source>
        <translation>%1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Please verify the correct file name was given.</source>
        <translation>Bitte prüfen Sie, ob der richtige Dateiname angegeben wurde.</translation>
    </message>
    <message>
        <source>Validating</source>
        <translation>Überprüfung</translation>
    </message>
    <message>
        <source>Validing remote task. Please wait...</source>
        <translation>Die entfernte Aufgabe wird überprüft. Bitte warten...</translation>
    </message>
    <message>
        <source>. Ostrel must have access to the task you are scheduling from the machine Ostrel is installed on. For example, if the task you wish to schedule is /tmp/test, then test must reside in the /tmp directory located on the machine Ostrel is installed on. If the task is located on the network, then Ostrel must have access to the program or task located on the network and if Ostrel is running as a system service, the user that the Service is running under must have access to the program on the network. Also, when running as a service, you cannot use shares mounted only in your desktop session. You must specify the full path to the executable (e.g. /mnt/my_network/apps/my_program).</source>
        <translation>. Ostrel muss von dem Rechner aus, auf dem Ostrel installiert ist, Zugriff auf die zu planende Aufgabe haben. Wenn Sie zum Beispiel /tmp/test planen möchten, muss test im Verzeichnis /tmp auf dem Rechner liegen, auf dem Ostrel installiert ist. Liegt die Aufgabe im Netzwerk, muss Ostrel Zugriff auf das Programm bzw. die Aufgabe im Netzwerk haben; läuft Ostrel als Systemdienst, muss der Benutzer, unter dem der Dienst läuft, Zugriff auf das Programm im Netzwerk haben. Außerdem können Sie beim Betrieb als Dienst keine Freigaben verwenden, die nur in Ihrer Desktop-Sitzung eingehängt sind. Geben Sie den vollständigen Pfad zur ausführbaren Datei an (z. B. /mnt/my_network/apps/my_program).</translation>
    </message>
    <message>
        <source>Please verify remote task and then try again. If you are running Ostrel as a service, you might need to change the &quot;User=&quot; value of the ostrel.service unit. To open the ostrel.service unit, run  &quot;sudo systemctl edit ostrel.service&quot; in a terminal.</source>
        <translation>Bitte prüfen Sie die entfernte Aufgabe und versuchen Sie es erneut. Wenn Ostrel als Dienst läuft, müssen Sie eventuell den Wert „User=“ der Unit ostrel.service ändern. Um die Unit ostrel.service zu öffnen, führen Sie in einem Terminal  „sudo systemctl edit ostrel.service“ aus.</translation>
    </message>
    <message>
        <source>Unable to connect to %1. In order to execute tasks on a remote machine, Ostrel must be installed and running on that remote machine. </source>
        <translation>Keine Verbindung zu %1 möglich. Um Aufgaben auf einem entfernten Rechner auszuführen, muss Ostrel auf diesem Rechner installiert sein und laufen. </translation>
    </message>
    <message>
        <source>Unable to connect to %1. In order to execute tasks on a remote machine, you will need to install Ostrel on each machine you wish to execute remote tasks on. For example, if you have a program called &quot;My Program&quot; and it is located in the my_remote_machine:/opt/ directory, you would need to install Ostrel on the computer named my_remote_machine.</source>
        <translation>Keine Verbindung zu %1 möglich. Um Aufgaben auf entfernten Rechnern auszuführen, müssen Sie Ostrel auf jedem Rechner installieren, auf dem entfernte Aufgaben laufen sollen. Wenn Sie zum Beispiel ein Programm namens „My Program“ im Verzeichnis my_remote_machine:/opt/ haben, müssen Sie Ostrel auf dem Rechner my_remote_machine installieren.</translation>
    </message>
</context>
<context>
    <name>RestartJob</name>
    <message>
        <source>The Skedo service has been installed, but has failed to start in a timely manner. Please try starting the Skedo service manually by running &quot;systemctl --user start skedo&quot; in a terminal.</source>
        <translation>Der Skedo-Dienst wurde installiert, ist aber nicht rechtzeitig gestartet. Bitte starten Sie den Skedo-Dienst selbst, indem Sie in einem Terminal „systemctl --user start skedo“ ausführen.</translation>
    </message>
    <message>
        <source>The Skedo service has been installed, but has failed to stop in a timely manner. Please try stopping the Skedo service manually by running &quot;systemctl --user stop skedo&quot; in a terminal.</source>
        <translation>Der Skedo-Dienst wurde installiert, wurde aber nicht rechtzeitig angehalten. Bitte halten Sie den Skedo-Dienst selbst an, indem Sie in einem Terminal „systemctl --user stop skedo“ ausführen.</translation>
    </message>
    <message>
        <source>Please wait while Skedo restarts...</source>
        <translation>Bitte warten, Skedo wird neu gestartet...</translation>
    </message>
    <message>
        <source>Please wait while Skedo starts...</source>
        <translation>Bitte warten, Skedo wird gestartet...</translation>
    </message>
</context>
<context>
    <name>RuleText</name>
    <message>
        <source>the rule &quot;%1&quot; does not read; give a rule such as &quot;Daily mon wed fri&quot;, &quot;Minute 15&quot;, &quot;Monthly Month End&quot;, &quot;weekdays&quot;, &quot;every 15 minutes&quot; or &quot;monthly on 31&quot;</source>
        <translation>die Regel „%1“ ist nicht lesbar; geben Sie eine Regel wie &quot;Daily mon wed fri&quot;, &quot;Minute 15&quot;, &quot;Monthly Month End&quot;, &quot;weekdays&quot;, &quot;every 15 minutes&quot; oder &quot;monthly on 31&quot; an</translation>
    </message>
</context>
<context>
    <name>RunHistory</name>
    <message>
        <source>Skedo - Task %1 failed</source>
        <translation>Skedo - Aufgabe %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 ended with exit code %2.</source>
        <translation>%1 endete mit dem Exit-Code %2.</translation>
    </message>
    <message>
        <source>%1 ended by signal %2.</source>
        <translation>%1 wurde durch das Signal %2 beendet.</translation>
    </message>
    <message>
        <source>%1 did not start.</source>
        <translation>%1 wurde nicht gestartet.</translation>
    </message>
    <message>
        <source>%1 did not execute on %2.</source>
        <translation>%1 wurde auf %2 nicht ausgeführt.</translation>
    </message>
</context>
<context>
    <name>SchedulerLink</name>
    <message>
        <source>Skedo is not running</source>
        <translation>Skedo läuft nicht</translation>
    </message>
    <message>
        <source>Skedo holds the lock of %1 but does not answer on the session bus</source>
        <translation>Skedo hält die Sperre von %1, antwortet aber nicht auf dem Sitzungsbus</translation>
    </message>
    <message>
        <source>Skedo did not answer</source>
        <translation>Skedo hat nicht geantwortet</translation>
    </message>
</context>
<context>
    <name>ServiceInstall</name>
    <message>
        <source>The file %1 was not written by Skedo, or it was changed since. Do you want Skedo to replace it?</source>
        <translation>Die Datei %1 wurde nicht von Skedo geschrieben oder seitdem geändert. Soll Skedo sie ersetzen?</translation>
    </message>
    <message>
        <source>The file %1 was not written by Skedo, or it was changed since. Do you want Skedo to delete it?</source>
        <translation>Die Datei %1 wurde nicht von Skedo geschrieben oder seitdem geändert. Soll Skedo sie löschen?</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>Error! Unable to locate %1. If you wish to install Skedo as a service, you will need to re-install Skedo to correct this error.</source>
        <translation>Fehler! %1 wurde nicht gefunden. Um Skedo als Dienst zu installieren, müssen Sie Skedo neu installieren, um diesen Fehler zu beheben.</translation>
    </message>
    <message>
        <source>. Please report this error to support.</source>
        <translation>. Bitte melden Sie diesen Fehler dem Support.</translation>
    </message>
    <message>
        <source>Skedo is already running as a service. To manually verify Skedo is running as a service, </source>
        <translation>Skedo läuft bereits als Dienst. Um selbst zu prüfen, ob Skedo als Dienst läuft, können Sie </translation>
    </message>
    <message>
        <source>Installing Service</source>
        <translation>Dienst wird installiert</translation>
    </message>
    <message>
        <source>Please wait while service is being installed...</source>
        <translation>Bitte warten, der Dienst wird installiert...</translation>
    </message>
    <message>
        <source>The Skedo service failed to install properly. Please verify service is not already installed by </source>
        <translation>Der Skedo-Dienst konnte nicht richtig installiert werden. Bitte prüfen Sie, ob der Dienst nicht bereits installiert ist, indem Sie </translation>
    </message>
    <message>
        <source>The Skedo service starts when you log on. To have it start with the computer, before anyone logs on, turn lingering on for your account by running &quot;loginctl enable-linger&quot; in a terminal.</source>
        <translation>Der Skedo-Dienst startet, wenn Sie sich anmelden. Damit er schon beim Hochfahren des Computers startet, bevor sich jemand anmeldet, schalten Sie das Lingering für Ihr Konto ein, indem Sie in einem Terminal „loginctl enable-linger“ ausführen.</translation>
    </message>
    <message>
        <source>Remove Skedo Service?</source>
        <translation>Skedo-Dienst entfernen?</translation>
    </message>
    <message>
        <source>Uninstalling Service</source>
        <translation>Dienst wird deinstalliert</translation>
    </message>
    <message>
        <source>Please wait while service is being uninstalled...</source>
        <translation>Bitte warten, der Dienst wird deinstalliert...</translation>
    </message>
    <message>
        <source>The Skedo service has been successfully uninstalled.</source>
        <translation>Der Skedo-Dienst wurde erfolgreich deinstalliert.</translation>
    </message>
    <message>
        <source>The Skedo service failed to uninstall. Please verify service has not already been uninstalled by </source>
        <translation>Der Skedo-Dienst konnte nicht deinstalliert werden. Bitte prüfen Sie, ob der Dienst nicht bereits deinstalliert ist, indem Sie </translation>
    </message>
    <message>
        <source>running &quot;systemctl --user status skedo&quot; in a terminal</source>
        <translation>in einem Terminal „systemctl --user status skedo“ ausführen</translation>
    </message>
    <message>
        <source>Install Skedo as a Service?</source>
        <translation>Skedo als Dienst installieren?</translation>
    </message>
    <message>
        <source>Error while trying to install the user service. Error: </source>
        <translation>Fehler beim Installieren des Benutzerdienstes. Fehler: </translation>
    </message>
    <message>
        <source>. Also, please verify that you have write access to %1 and a running user service manager to install a service to this computer.</source>
        <translation>. Prüfen Sie außerdem, ob Sie Schreibrechte für %1 haben und Ihr Benutzer-Dienstmanager läuft, um auf diesem Computer einen Dienst zu installieren.</translation>
    </message>
    <message>
        <source>Are you sure you wish to uninstall the Skedo service? If you select yes, Skedo will NOT run unless you manually start Skedo and remain logged on to your account.</source>
        <translation>Möchten Sie den Skedo-Dienst wirklich deinstallieren? Wenn Sie Ja wählen, läuft Skedo NUR noch, wenn Sie Skedo selbst starten und an Ihrem Konto angemeldet bleiben.</translation>
    </message>
    <message>
        <source>. Also, please verify that you have write access to %1 and a running user service manager to uninstall a service from this computer.</source>
        <translation>. Prüfen Sie außerdem, ob Sie Schreibrechte für %1 haben und Ihr Benutzer-Dienstmanager läuft, um einen Dienst von diesem Computer zu deinstallieren.</translation>
    </message>
    <message>
        <source>You are about to install the Skedo service. This will allow Skedo to start automatically when you turn on your computer and will allow Skedo to run without having to be logged into any account on your system. The Skedo service uses your own user account. To install the service, you need no administrator rights. Do you wish to continue?</source>
        <translation>Sie sind dabei, den Skedo-Dienst zu installieren. Damit startet Skedo automatisch, wenn Sie Ihren Computer einschalten, und läuft, ohne dass jemand an Ihrem System angemeldet sein muss. Der Skedo-Dienst verwendet Ihr eigenes Benutzerkonto. Zum Installieren des Dienstes benötigen Sie keine Administratorrechte. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>You currently have Skedo installed as a user service that automatically starts when your computer starts. If you wish Skedo to not start when your computer starts, uninstall the service and then uncheck the &quot;Launch Skedo When Computer Starts&quot; menu option.</source>
        <translation>Skedo ist derzeit als Benutzerdienst installiert, der beim Start Ihres Computers automatisch startet. Wenn Skedo nicht mit dem Computer starten soll, deinstallieren Sie den Dienst und deaktivieren Sie dann die Menüoption „Skedo beim Computerstart ausführen“.</translation>
    </message>
</context>
<context>
    <name>Shutdown</name>
    <message>
        <source>Exit Skedo?</source>
        <translation>Skedo beenden?</translation>
    </message>
    <message>
        <source>Are you sure you want to exit? In order for your scheduled tasks to execute, Skedo must be running. If you minimize Skedo, Skedo will reside as an Icon in your system tray and will still be able to execute your scheduled tasks.</source>
        <translation>Möchten Sie Skedo wirklich beenden? Damit Ihre geplanten Aufgaben ausgeführt werden, muss Skedo laufen. Wenn Sie Skedo minimieren, bleibt Skedo als Symbol im Infobereich und kann Ihre geplanten Aufgaben weiterhin ausführen.</translation>
    </message>
    <message>
        <source>Please wait while service is being stopped...</source>
        <translation>Bitte warten, der Dienst wird beendet...</translation>
    </message>
</context>
<context>
    <name>SkedoBus</name>
    <message>
        <source>the caller&apos;s user could not be told</source>
        <translation>der Benutzer des Aufrufers ließ sich nicht feststellen</translation>
    </message>
    <message>
        <source>only the user who runs Skedo may use it</source>
        <translation>nur der Benutzer, unter dem Skedo läuft, darf es verwenden</translation>
    </message>
    <message>
        <source>task %1 has no start date that reads</source>
        <translation>Aufgabe %1 hat kein lesbares Startdatum</translation>
    </message>
    <message>
        <source>task %1 has no run %2</source>
        <translation>Aufgabe %1 hat keinen Lauf %2</translation>
    </message>
    <message>
        <source>run %1 of task %2 kept no output</source>
        <translation>Lauf %1 der Aufgabe %2 hat keine Ausgabe behalten</translation>
    </message>
</context>
<context>
    <name>SlurmTransport</name>
    <message>
        <source>Unable to reach the Slurm cluster %1.</source>
        <translation>Der Slurm-Cluster %1 ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Unable to reach the Slurm cluster %1: %2.</source>
        <translation>Der Slurm-Cluster %1 ist nicht erreichbar: %2.</translation>
    </message>
    <message>
        <source>Skedo hands tasks to the cluster with its own commands (sbatch, squeue, scancel, srun, sinfo): this computer must be a login node of the cluster, with munge running and the cluster&apos;s slurm.conf, and your account must be allowed to submit jobs.</source>
        <translation>Skedo übergibt Aufgaben mit den Befehlen des Clusters (sbatch, squeue, scancel, srun, sinfo): Dieser Rechner muss ein Anmeldeknoten des Clusters sein, mit laufendem munge und der slurm.conf des Clusters, und Ihr Konto muss Jobs abschicken dürfen.</translation>
    </message>
</context>
<context>
    <name>SshTransport</name>
    <message>
        <source>Unable to connect to %1 with ssh.</source>
        <translation>Keine SSH-Verbindung zu %1 möglich.</translation>
    </message>
    <message>
        <source>Unable to connect to %1 with ssh: %2.</source>
        <translation>Keine SSH-Verbindung zu %1 möglich: %2.</translation>
    </message>
    <message>
        <source>Skedo never asks for a password: the machine must accept your SSH key (ssh-copy-id), and its host key must be known here (connect to it once with ssh in a terminal).</source>
        <translation>Skedo fragt nie nach einem Passwort: Der Rechner muss Ihren SSH-Schlüssel annehmen (ssh-copy-id), und sein Host-Schlüssel muss hier bekannt sein (verbinden Sie sich einmal in einem Terminal mit ssh).</translation>
    </message>
</context>
<context>
    <name>TaskChanges</name>
    <message>
        <source>the task file could not be written; the activity log says why</source>
        <translation>die Aufgabendatei konnte nicht geschrieben werden; das Aktivitätsprotokoll nennt den Grund</translation>
    </message>
    <message>
        <source>there is no task number %1</source>
        <translation>es gibt keine Aufgabe Nummer %1</translation>
    </message>
    <message>
        <source>Task number %1 is currently running. To save your settings, you must wait for the task to complete. Please note, you can manually stop the task by right mouse clicking the task on the main task grid and then selecting the &quot;Stop Task&quot; option from the popup menu.</source>
        <translation>Die Aufgabe Nummer %1 läuft gerade. Um Ihre Einstellungen zu speichern, müssen Sie warten, bis die Aufgabe abgeschlossen ist. Sie können die Aufgabe auch selbst beenden: Klicken Sie in der Aufgabenliste mit der rechten Maustaste auf die Aufgabe und wählen Sie im Kontextmenü „Aufgabe beenden“.</translation>
    </message>
    <message>
        <source>task %1 cannot be run now</source>
        <translation>Aufgabe %1 kann jetzt nicht ausgeführt werden</translation>
    </message>
    <message>
        <source>task number %1 is not running</source>
        <translation>Aufgabe Nummer %1 läuft nicht</translation>
    </message>
</context>
<context>
    <name>TaskCommands</name>
    <message>
        <source>there is no task number %1</source>
        <translation>es gibt keine Aufgabe Nummer %1</translation>
    </message>
</context>
<context>
    <name>TaskFields</name>
    <message>
        <source>no such setting</source>
        <translation>diese Einstellung gibt es nicht</translation>
    </message>
    <message>
        <source>a task runs a program or shows a reminder, not both</source>
        <translation>eine Aufgabe führt ein Programm aus oder zeigt eine Erinnerung, nicht beides</translation>
    </message>
    <message>
        <source>a task needs a program or a reminder text</source>
        <translation>eine Aufgabe braucht ein Programm oder einen Erinnerungstext</translation>
    </message>
    <message>
        <source>a task needs a rule</source>
        <translation>eine Aufgabe braucht eine Regel</translation>
    </message>
    <message>
        <source>a task needs a start</source>
        <translation>eine Aufgabe braucht einen Start</translation>
    </message>
    <message>
        <source>give high, normal or low, not &quot;%1&quot;</source>
        <translation>geben Sie high, normal oder low an, nicht „%1“</translation>
    </message>
    <message>
        <source>Unable to locate %1</source>
        <translation>%1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Please verify the correct file name was given.</source>
        <translation>Bitte prüfen Sie, ob der richtige Dateiname angegeben wurde.</translation>
    </message>
    <message>
        <source>a reminder takes no arguments</source>
        <translation>eine Erinnerung nimmt keine Argumente</translation>
    </message>
    <message>
        <source>give 1h to 23h or 1m to 59m, or none, not &quot;%1&quot;</source>
        <translation>geben Sie 1h bis 23h oder 1m bis 59m oder none an, nicht „%1“</translation>
    </message>
    <message>
        <source>a reminder takes no stop-after limit</source>
        <translation>eine Erinnerung nimmt keine Laufzeitgrenze</translation>
    </message>
    <message>
        <source>the start &quot;%1&quot; does not read; give it as YYYY-MM-DD HH:MM</source>
        <translation>der Start „%1“ ist nicht lesbar; geben Sie ihn als JJJJ-MM-TT HH:MM an</translation>
    </message>
    <message>
        <source>Invalid start date. Start date cannot be prior to current day.</source>
        <translation>Ungültiges Startdatum. Das Startdatum darf nicht vor dem heutigen Tag liegen.</translation>
    </message>
    <message>
        <source>Invalid start time. Start time cannot be in the past.</source>
        <translation>Ungültige Startzeit. Die Startzeit darf nicht in der Vergangenheit liegen.</translation>
    </message>
    <message>
        <source>Since you have selected &quot;Execute If File Exists&quot;, you must enter in the FULL PATH the to the file(s) that must exist in order for the task to execute (e.g. /tmp/todaysfile.txt). If there is more than one file that must exist, separate each file by a space.</source>
        <translation>Da Sie „Nur ausführen, wenn Datei existiert“ gewählt haben, müssen Sie den VOLLSTÄNDIGEN PFAD zu der Datei bzw. den Dateien angeben, die vorhanden sein müssen, damit die Aufgabe ausgeführt wird (z. B. /tmp/todaysfile.txt). Müssen mehrere Dateien vorhanden sein, trennen Sie sie durch ein Leerzeichen.</translation>
    </message>
    <message>
        <source>a message needs the addresses to send it to</source>
        <translation>eine Nachricht braucht die Adressen, an die sie geht</translation>
    </message>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server.</source>
        <translation>Ihr E-Mail-Server wurde nicht gefunden. Damit Skedo E-Mails senden kann, müssen Sie Skedo zuerst für Ihren E-Mail-Server einrichten.</translation>
    </message>
    <message>
        <source>The proper syntax for the &quot;to email&quot; address would be someone@example.com (e.g. jane.doe@example.org). If you want to send the message to multiple email addresses, separate each email address by a space and NOT a semicolon.</source>
        <translation>Die richtige Schreibweise für die Empfängeradresse ist name@example.com (z. B. jane.doe@example.org). Wenn Sie die Nachricht an mehrere E-Mail-Adressen senden möchten, trennen Sie die Adressen durch ein Leerzeichen und NICHT durch ein Semikolon.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of this policy; the values are %2</source>
        <translation>„%1“ ist kein Wert dieser Richtlinie; die Werte sind %2</translation>
    </message>
    <message>
        <source>the policies do not read together</source>
        <translation>die Richtlinien sind zusammen nicht lesbar</translation>
    </message>
</context>
<context>
    <name>TaskFile</name>
    <message>
        <source>%1 could not be kept before its replacement (%2).</source>
        <translation>%1 konnte vor dem Ersetzen nicht aufbewahrt werden (%2).</translation>
    </message>
    <message>
        <source>The file has been kept as %1.</source>
        <translation>Die Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Unable to locate the sktab.dat file. This file contains the details of your scheduled tasks and it is therefore required by Skedo. </source>
        <translation>Die Datei sktab.dat wurde nicht gefunden. Diese Datei enthält die Angaben zu Ihren geplanten Aufgaben und wird daher von Skedo benötigt. </translation>
    </message>
    <message>
        <source>Would you like to continue loading Skedo? If you select the YES button below, you will need to re-enter all your tasks on the scheduler. If you select the NO button, Skedo will end. </source>
        <translation>Möchten Sie Skedo weiter laden? Wenn Sie unten JA wählen, müssen Sie alle Ihre Aufgaben im Planer neu eingeben. Wenn Sie NEIN wählen, wird Skedo beendet. </translation>
    </message>
    <message>
        <source>Would you like to restore a back-up copy of the sktab.dat file? If you select the NO button below, you will need to re-enter all your tasks on the scheduler.</source>
        <translation>Möchten Sie eine Sicherungskopie der Datei sktab.dat wiederherstellen? Wenn Sie unten NEIN wählen, müssen Sie alle Ihre Aufgaben im Planer neu eingeben.</translation>
    </message>
    <message>
        <source>File Not Found!</source>
        <translation>Datei nicht gefunden!</translation>
    </message>
    <message>
        <source>This file needs to reside in the data folder %1. </source>
        <translation>Diese Datei muss im Datenordner %1 liegen. </translation>
    </message>
    <message>
        <source>Exit Skedo?</source>
        <translation>Skedo beenden?</translation>
    </message>
    <message>
        <source>The backup copy of sktab.dat is invalid. </source>
        <translation>Die Sicherungskopie von sktab.dat ist ungültig. </translation>
    </message>
    <message>
        <source>The sktab.dat file is invalid. This file contains the details of your scheduled tasks and it is therefore required by Skedo. </source>
        <translation>Die Datei sktab.dat ist ungültig. Diese Datei enthält die Angaben zu Ihren geplanten Aufgaben und wird daher von Skedo benötigt. </translation>
    </message>
    <message>
        <source>Invalid File!</source>
        <translation>Ungültige Datei!</translation>
    </message>
    <message>
        <source>The sktab.dat file is invalid. </source>
        <translation>Die Datei sktab.dat ist ungültig. </translation>
    </message>
    <message>
        <source>%1 is not a regular file; it was moved aside unread as %2.</source>
        <translation>%1 ist keine gewöhnliche Datei; sie wurde ungelesen als %2 beiseitegelegt.</translation>
    </message>
</context>
<context>
    <name>TaskFileChanges</name>
    <message>
        <source>%1 is not UTF-8; start Skedo once, which keeps the original and converts it</source>
        <translation>%1 ist nicht in UTF-8; starten Sie Skedo einmal, das das Original aufbewahrt und die Datei umwandelt</translation>
    </message>
</context>
<context>
    <name>TaskOperations</name>
    <message>
        <source>Unable to add task! Skedo can schedule a maximum of %1 tasks. To add an additional task, you can delete one or more existing tasks that are less critical.</source>
        <translation>Die Aufgabe kann nicht hinzugefügt werden! Skedo kann höchstens %1 Aufgaben planen. Um eine weitere Aufgabe hinzuzufügen, können Sie eine oder mehrere weniger wichtige Aufgaben löschen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete task number %1? If you wish to delete a different task, place your mouse over the task you wish to delete on the task grid and then press the delete key.</source>
        <translation>Möchten Sie die Aufgabe Nummer %1 wirklich löschen? Wenn Sie eine andere Aufgabe löschen möchten, zeigen Sie mit der Maus in der Aufgabenliste auf diese Aufgabe und drücken Sie dann die Entf-Taste.</translation>
    </message>
    <message>
        <source>Delete Task Number %1?</source>
        <translation>Aufgabe Nummer %1 löschen?</translation>
    </message>
    <message>
        <source>Disable Task?</source>
        <translation>Aufgabe deaktivieren?</translation>
    </message>
    <message>
        <source>Are you sure you want to disable task number %1? If you select yes, the task will not execute until you reactivate the task.</source>
        <translation>Möchten Sie die Aufgabe Nummer %1 wirklich deaktivieren? Wenn Sie Ja wählen, wird die Aufgabe erst wieder ausgeführt, wenn Sie sie erneut aktivieren.</translation>
    </message>
    <message>
        <source>Task number %1 has been set to inactive.</source>
        <translation>Die Aufgabe Nummer %1 wurde deaktiviert.</translation>
    </message>
    <message>
        <source>Task number %1 has been set to active.</source>
        <translation>Die Aufgabe Nummer %1 wurde aktiviert.</translation>
    </message>
</context>
<context>
    <name>TerminalCommand</name>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>wrong number of words for %1</source>
        <translation>falsche Anzahl von Wörtern für %1</translation>
    </message>
    <message>
        <source>%1 takes no --json</source>
        <translation>%1 nimmt kein --json</translation>
    </message>
    <message>
        <source>%1 takes no --count</source>
        <translation>%1 nimmt kein --count</translation>
    </message>
    <message>
        <source>%1 takes no --dry-run</source>
        <translation>%1 nimmt kein --dry-run</translation>
    </message>
    <message>
        <source>--skip-holidays and --no-skip-holidays exclude each other</source>
        <translation>--skip-holidays und --no-skip-holidays schließen einander aus</translation>
    </message>
    <message>
        <source>%1 takes no task settings</source>
        <translation>%1 nimmt keine Aufgabeneinstellungen</translation>
    </message>
    <message>
        <source>edit needs at least one setting to change</source>
        <translation>edit braucht mindestens eine Einstellung, die sich ändert</translation>
    </message>
    <message>
        <source>--count takes a whole number from 1 to 1000, not %1</source>
        <translation>--count nimmt eine ganze Zahl von 1 bis 1000, nicht %1</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>Usage: skedo [-m | -start | -stop | -restart] | list [--json] | show N [--json] | next N [--count K] | history [N] [--json] | export [--json] | add SETTINGS | edit N SETTINGS | remove N | enable N | disable N | run N | stop N | output N [RUN] | import-crontab [FILE|-] [--dry-run]
SETTINGS: --program PATH | --reminder TEXT, --rule TEXT, --start &quot;YYYY-MM-DD HH:MM&quot;, [--args TEXT] [--stop-after 2h|30m] [--skip-holidays | --no-skip-holidays] [--wait-for FILE...] [--priority high|normal|low] [--on MACHINE] [--description TEXT] [--mail-on-launch ADDR...] [--launch-message TEXT] [--mail-on-complete ADDR...] [--complete-message TEXT] [--missed once|skip] [--retry N] [--retry-delay MINUTES] [--retry-doubling on|off] [--overlap skip|queue-one|stop-and-restart] [--wait-ac on|off] [--wait-network on|off] [--wait-deadline MINUTES] [--random-delay MINUTES]</source>
        <translation>Aufruf: skedo [-m | -start | -stop | -restart] | list [--json] | show N [--json] | next N [--count K] | history [N] [--json] | export [--json] | add EINSTELLUNGEN | edit N EINSTELLUNGEN | remove N | enable N | disable N | run N | stop N | output N [LAUF] | import-crontab [DATEI|-] [--dry-run]
EINSTELLUNGEN: --program PFAD | --reminder TEXT, --rule TEXT, --start &quot;JJJJ-MM-TT HH:MM&quot;, [--args TEXT] [--stop-after 2h|30m] [--skip-holidays | --no-skip-holidays] [--wait-for DATEI...] [--priority high|normal|low] [--on RECHNER] [--description TEXT] [--mail-on-launch ADRESSE...] [--launch-message TEXT] [--mail-on-complete ADRESSE...] [--complete-message TEXT] [--missed once|skip] [--retry N] [--retry-delay MINUTEN] [--retry-doubling on|off] [--overlap skip|queue-one|stop-and-restart] [--wait-ac on|off] [--wait-network on|off] [--wait-deadline MINUTEN] [--random-delay MINUTEN]</translation>
    </message>
</context>
<context>
    <name>TestEmail</name>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server. You can do this by selecting &quot;Email Server Settings&quot; under the &quot;Options&quot; menu on the main form.</source>
        <translation>Ihr E-Mail-Server wurde nicht gefunden. Damit Skedo E-Mails senden kann, müssen Sie Skedo zuerst für Ihren E-Mail-Server einrichten. Wählen Sie dazu im Hauptfenster im Menü „Optionen“ den Eintrag „E-Mail-Servereinstellungen“.</translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Please enter in destination email address for test email:</source>
        <translation>Bitte geben Sie die Empfängeradresse für die Test-E-Mail ein:</translation>
    </message>
    <message>
        <source>This is a test email from Skedo! Please do not reply to this email message. If you have received this email, you will be able to receive auto-emails from Skedo!</source>
        <translation>Dies ist eine Test-E-Mail von Skedo! Bitte antworten Sie nicht auf diese Nachricht. Wenn Sie diese E-Mail erhalten haben, können Sie auch die automatischen E-Mails von Skedo empfangen!</translation>
    </message>
    <message>
        <source>Message Sent</source>
        <translation>Nachricht gesendet</translation>
    </message>
    <message>
        <source>A test message has been sent. Please open your default email viewer to see if you have received the test email message.</source>
        <translation>Eine Testnachricht wurde gesendet. Bitte öffnen Sie Ihr E-Mail-Programm und prüfen Sie, ob die Test-E-Mail angekommen ist.</translation>
    </message>
</context>
<context>
    <name>NewTaskWizard</name>
    <message>
        <source>You currently do not have any scheduled tasks. Do you wish to schedule a task now?</source>
        <translation>Sie haben derzeit keine geplanten Aufgaben. Möchten Sie jetzt eine Aufgabe planen?</translation>
    </message>
</context>
<context>
    <name>ViewLog</name>
    <message>
        <source>Enable to locate %1. Please verify that this file exists then try again.</source>
        <translation>%1 wurde nicht gefunden. Bitte prüfen Sie, ob die Datei vorhanden ist, und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Exit Skedo (stop service)</source>
        <translation>Skedo beenden (Dienst anhalten)</translation>
    </message>
    <message>
        <source>Exit Skedo</source>
        <translation>Skedo beenden</translation>
    </message>
    <message>
        <source>Skedo! (right mouse click to maximize)</source>
        <translation>Skedo! (Rechtsklick zum Wiederherstellen)</translation>
    </message>
</context>
<context>
    <name>skedo::DesktopNotifier</name>
    <message>
        <source>Show Output</source>
        <translation>Ausgabe anzeigen</translation>
    </message>
</context>
<context>
    <name>skedo::DocumentViewer</name>
    <message>
        <source>Document text</source>
        <translation>Dokumenttext</translation>
    </message>
    <message>
        <source>%1 - Skedo</source>
        <translation>%1 - Skedo</translation>
    </message>
</context>
<context>
    <name>skedo::FrequencyEditor</name>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Day of Month</source>
        <translation>Tag des Monats</translation>
    </message>
    <message>
        <source>Hour(s)</source>
        <translation>Stunde(n)</translation>
    </message>
    <message>
        <source>Minute(s)</source>
        <translation>Minute(n)</translation>
    </message>
    <message>
        <source>Execute reminder message only once (i.e. remove reminder from Skedo after message has been displayed).</source>
        <translation>Erinnerungsmeldung nur einmal anzeigen (d. h. die Erinnerung wird nach der Anzeige aus Skedo entfernt).</translation>
    </message>
</context>
<context>
    <name>skedo::PolicyControls</name>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>Policies</source>
        <translation>Richtlinien</translation>
    </message>
    <message>
        <source>Run once at start-up when a start was missed while Skedo was not running</source>
        <translation>Beim Start einmal ausführen, wenn ein Start verpasst wurde, während Skedo nicht lief</translation>
    </message>
    <message>
        <source>No retry</source>
        <translation>Keine Wiederholung</translation>
    </message>
    <message>
        <source>Retries after a failed run:</source>
        <translation>Wiederholungen nach einem fehlgeschlagenen Lauf:</translation>
    </message>
    <message>
        <source>First retry after:</source>
        <translation>Erste Wiederholung nach:</translation>
    </message>
    <message>
        <source>Double the delay after each retry</source>
        <translation>Wartezeit nach jeder Wiederholung verdoppeln</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Auslassen</translation>
    </message>
    <message>
        <source>Queue one</source>
        <translation>Einen einreihen</translation>
    </message>
    <message>
        <source>Stop and restart</source>
        <translation>Beenden und neu starten</translation>
    </message>
    <message>
        <source>When a start comes while the last run still goes on:</source>
        <translation>Wenn ein Start kommt, während der letzte Lauf noch andauert:</translation>
    </message>
    <message>
        <source>Wait for AC power</source>
        <translation>Auf Netzstrom warten</translation>
    </message>
    <message>
        <source>Wait for the network</source>
        <translation>Auf das Netzwerk warten</translation>
    </message>
    <message>
        <source>No deadline</source>
        <translation>Ohne Frist</translation>
    </message>
    <message>
        <source>Skip the start after waiting:</source>
        <translation>Start auslassen nach einer Wartezeit von:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Delay each start at random by up to:</source>
        <translation>Jeden Start zufällig verzögern um bis zu:</translation>
    </message>
    <message>
        <source>The stored policies are unreadable. They are kept as they are unless you change a policy here.</source>
        <translation>Die gespeicherten Richtlinien sind unlesbar. Sie bleiben unverändert erhalten, solange Sie hier keine Richtlinie ändern.</translation>
    </message>
</context>
<context>
    <name>skedo::RecentRunsBox</name>
    <message>
        <source>Recent runs</source>
        <translation>Letzte Ausführungen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>No output captured</source>
        <translation>Keine Ausgabe aufgezeichnet</translation>
    </message>
    <message>
        <source>No runs recorded yet.</source>
        <translation>Noch keine Ausführungen aufgezeichnet.</translation>
    </message>
    <message>
        <source>&amp;View Output</source>
        <translation>Ausgabe &amp;anzeigen</translation>
    </message>
</context>
<context>
    <name>skedo::TaskEditor</name>
    <message>
        <source>Choose the program to schedule</source>
        <translation>Zu planendes Programm auswählen</translation>
    </message>
    <message>
        <source>Your settings have been saved.</source>
        <translation>Ihre Einstellungen wurden gespeichert.</translation>
    </message>
    <message>
        <source>Save Settings?</source>
        <translation>Einstellungen speichern?</translation>
    </message>
    <message>
        <source>Would you like to save your settings?</source>
        <translation>Möchten Sie Ihre Einstellungen speichern?</translation>
    </message>
    <message>
        <source>Task To Schedule (e.g. /usr/local/bin/test)</source>
        <translation>Zu planende Aufgabe (z. B. /usr/local/bin/test)</translation>
    </message>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server. Would you like to configure Skedo now?</source>
        <translation>Ihr E-Mail-Server wurde nicht gefunden. Damit Skedo E-Mails senden kann, müssen Sie Skedo zuerst für Ihren E-Mail-Server einrichten. Möchten Sie Skedo jetzt einrichten?</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Scheduled Task</source>
        <translation>Geplante Aufgabe</translation>
    </message>
    <message>
        <source>The proper syntax for the &quot;to email&quot; address would be someone@example.com (e.g. jane.doe@example.org). If you want to send the message to multiple email addresses, separate each email address by a space and NOT a semicolon. Please select the RETRY button below to enter in a valid email address or select the CANCEL button to NOT send an email message when the </source>
        <translation>Die richtige Schreibweise für die Empfängeradresse ist name@example.com (z. B. jane.doe@example.org). Wenn Sie die Nachricht an mehrere E-Mail-Adressen senden möchten, trennen Sie die Adressen durch ein Leerzeichen und NICHT durch ein Semikolon. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-Adresse einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die </translation>
    </message>
    <message>
        <source>The &quot;Email Message&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email message or select the CANCEL button to NOT send an email message when the </source>
        <translation>Das Feld „E-Mail-Nachricht“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-Nachricht einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die </translation>
    </message>
    <message>
        <source>field cannot be blank. Please select the RETRY button below to enter in a valid email address or select the CANCEL button to NOT send an email message when the </source>
        <translation>darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-Adresse einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die </translation>
    </message>
    <message>
        <source>task is started.</source>
        <translation>Aufgabe gestartet wird.</translation>
    </message>
    <message>
        <source>reminder message is displayed.</source>
        <translation>Erinnerungsmeldung angezeigt wird.</translation>
    </message>
    <message>
        <source>task is complete.</source>
        <translation>Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>Invalid start date. Start date cannot be prior to current day.</source>
        <translation>Ungültiges Startdatum. Das Startdatum darf nicht vor dem heutigen Tag liegen.</translation>
    </message>
    <message>
        <source>Invalid start time. Start time cannot be in the past.</source>
        <translation>Ungültige Startzeit. Die Startzeit darf nicht in der Vergangenheit liegen.</translation>
    </message>
    <message>
        <source>Since you have selected &quot;Execute If File Exists&quot;, you must enter in the FULL PATH the to the file(s) that must exist in order for the task to execute (e.g. /tmp/todaysfile.txt). If there is more than one file that must exist, separate each file by a space. If you do not wish to utilize this option, select the CANCEL button below.</source>
        <translation>Da Sie „Nur ausführen, wenn Datei existiert“ gewählt haben, müssen Sie den VOLLSTÄNDIGEN PFAD zu der Datei bzw. den Dateien angeben, die vorhanden sein müssen, damit die Aufgabe ausgeführt wird (z. B. /tmp/todaysfile.txt). Müssen mehrere Dateien vorhanden sein, trennen Sie sie durch ein Leerzeichen. Wenn Sie diese Option nicht verwenden möchten, wählen Sie unten ABBRECHEN.</translation>
    </message>
    <message>
        <source>Command line arguments cannot be blank. Since you have selected &quot;Task Command Line Arguments&quot;, please enter in the arguments you wish to use. If you do not wish to utilize this option, select the CANCEL button below</source>
        <translation>Die Befehlszeilenargumente dürfen nicht leer sein. Da Sie „Befehlszeilenargumente der Aufgabe“ gewählt haben, geben Sie bitte die gewünschten Argumente ein. Wenn Sie diese Option nicht verwenden möchten, wählen Sie unten ABBRECHEN</translation>
    </message>
    <message>
        <source>The &quot;Email Subject&quot; field cannot be blank. Please select the RETRY button below to enter in a subject for the auto-email or select the CANCEL button to NOT send an email message when the reminder message is displayed.</source>
        <translation>Das Feld „E-Mail-Betreff“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um einen Betreff für die automatische E-Mail einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die Erinnerungsmeldung angezeigt wird.</translation>
    </message>
    <message>
        <source>The &quot;Email Address&quot; </source>
        <translation>Das Feld „E-Mail-Adresse“ </translation>
    </message>
    <message>
        <source>The &quot;To Email Address&quot; </source>
        <translation>Das Feld „An E-Mail-Adresse“ </translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Conditions/Options</source>
        <translation>Bedingungen/Optionen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Next Start Date</source>
        <translation>Nächstes Startdatum</translation>
    </message>
    <message>
        <source>Next Start Time</source>
        <translation>Nächste Startzeit</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>Skip Dates Contained in Holiday File</source>
        <translation>Tage aus der Feiertagsdatei überspringen</translation>
    </message>
    <message>
        <source>Edit Holiday File</source>
        <translation>Feiertagsdatei bearbeiten</translation>
    </message>
    <message>
        <source>Task Description</source>
        <translation>Aufgabenbeschreibung</translation>
    </message>
    <message>
        <source>Task Description or Comments:</source>
        <translation>Beschreibung oder Kommentare zur Aufgabe:</translation>
    </message>
    <message>
        <source>Task Priority</source>
        <translation>Priorität der Aufgabe</translation>
    </message>
    <message>
        <source>Execute Task With</source>
        <translation>Aufgabe ausführen mit</translation>
    </message>
    <message>
        <source>Save Your Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Conditions (check all that apply)</source>
        <translation>Bedingungen (alle zutreffenden ankreuzen)</translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exists.</source>
        <translation>Aufgabe nur ausführen, wenn die Datei(en) vorhanden sind.</translation>
    </message>
    <message>
        <source>(Separate multiple files by a space.)</source>
        <translation>(Mehrere Dateien durch ein Leerzeichen trennen.)</translation>
    </message>
    <message>
        <source>Command Line Arguments.</source>
        <translation>Befehlszeilenargumente.</translation>
    </message>
    <message>
        <source>(Separate multiple arguments by a space.)</source>
        <translation>(Mehrere Argumente durch ein Leerzeichen trennen.)</translation>
    </message>
    <message>
        <source>Stop Task From Running After:</source>
        <translation>Aufgabe beenden nach:</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Network Options</source>
        <translation>Netzwerkoptionen</translation>
    </message>
    <message>
        <source>Check this box if you wish to execute your task on a remote machine that Ostrel is running on.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn die Aufgabe auf einem entfernten Rechner ausgeführt werden soll, auf dem Ostrel läuft.</translation>
    </message>
    <message>
        <source>Computer Name of Remote Machine</source>
        <translation>Name des entfernten Rechners</translation>
    </message>
    <message>
        <source>Execute task on remote machine. This option requires that the</source>
        <translation>Aufgabe auf entferntem Rechner ausführen. Diese Option setzt voraus, dass das</translation>
    </message>
    <message>
        <source>add-on be running on the host machine.</source>
        <translation>Add-on auf dem Zielrechner läuft.</translation>
    </message>
    <message>
        <source>Email Options</source>
        <translation>E-Mail-Optionen</translation>
    </message>
    <message>
        <source>Send Email When Task is Launched.</source>
        <translation>E-Mail senden, wenn die Aufgabe gestartet wird.</translation>
    </message>
    <message>
        <source>Email Message</source>
        <translation>E-Mail-Nachricht</translation>
    </message>
    <message>
        <source>To Email Address: (separate multiple addresses by a space)</source>
        <translation>An E-Mail-Adresse: (mehrere Adressen durch ein Leerzeichen trennen)</translation>
    </message>
    <message>
        <source>Send Email When Task is Complete.</source>
        <translation>E-Mail senden, wenn die Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>High System Priority</source>
        <translation>Hohe Systempriorität</translation>
    </message>
    <message>
        <source>Normal System Priority</source>
        <translation>Normale Systempriorität</translation>
    </message>
    <message>
        <source>Low System Priority</source>
        <translation>Niedrige Systempriorität</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Bedingungen</translation>
    </message>
    <message>
        <source>Execute Reminder Only If File(s) Exists.</source>
        <translation>Erinnerung nur ausführen, wenn die Datei(en) vorhanden sind.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to verify a file exists prior to executing the scheduled task.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo vor dem Ausführen der geplanten Aufgabe prüfen soll, ob eine Datei vorhanden ist.</translation>
    </message>
    <message>
        <source>Email Reminder. Select this option if you wish to have Skedo email the reminder message to one or more specified email addresses.</source>
        <translation>E-Mail-Erinnerung. Wählen Sie diese Option, wenn Skedo die Erinnerungsmeldung an eine oder mehrere angegebene E-Mail-Adressen senden soll.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send an email when the task has started.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo eine E-Mail senden soll, sobald die Aufgabe gestartet wurde.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to email the reminder message to one or more specified email addresses.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo die Erinnerungsmeldung an eine oder mehrere angegebene E-Mail-Adressen senden soll.</translation>
    </message>
    <message>
        <source>Email Subject</source>
        <translation>E-Mail-Betreff</translation>
    </message>
    <message>
        <source>Enter the text of the email message that you want to be sent after the task completes.</source>
        <translation>Geben Sie den Text der E-Mail-Nachricht ein, die nach Abschluss der Aufgabe gesendet werden soll.</translation>
    </message>
    <message>
        <source>Enter the subject of the email reminder here.</source>
        <translation>Geben Sie hier den Betreff der E-Mail-Erinnerung ein.</translation>
    </message>
    <message>
        <source>Send Email Only. Select this option if you wish to disable the popup reminder. You will, however, still receive the reminder via email.</source>
        <translation>Nur E-Mail senden. Wählen Sie diese Option, wenn Sie die Erinnerung nicht als Fenster sehen möchten. Sie erhalten die Erinnerung dann nur per E-Mail.</translation>
    </message>
    <message>
        <source>Next Remind Date</source>
        <translation>Nächstes Erinnerungsdatum</translation>
    </message>
    <message>
        <source>Next Remind Time</source>
        <translation>Nächste Erinnerungszeit</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Task Description or Comments</source>
        <translation>Beschreibung oder Kommentare zur Aufgabe</translation>
    </message>
    <message>
        <source>Reminder Message</source>
        <translation>Erinnerungsmeldung</translation>
    </message>
    <message>
        <source>Task number %1 settings have been saved.</source>
        <translation>Die Einstellungen der Aufgabe Nummer %1 wurden gespeichert.</translation>
    </message>
    <message>
        <source>Task number %1 is currently running. To save your settings, you must wait for the task to complete. Please note, you can manually stop the task by right mouse clicking the task on the main task grid and then selecting the &quot;Stop Task&quot; option from the popup menu.</source>
        <translation>Die Aufgabe Nummer %1 läuft gerade. Um Ihre Einstellungen zu speichern, müssen Sie warten, bis die Aufgabe abgeschlossen ist. Sie können die Aufgabe auch selbst beenden: Klicken Sie in der Aufgabenliste mit der rechten Maustaste auf die Aufgabe und wählen Sie im Kontextmenü „Aufgabe beenden“.</translation>
    </message>
    <message>
        <source>Unable to save your settings. &quot;%1&quot; is not one of your scheduled tasks. Please select a task from the list and try again.</source>
        <translation>Ihre Einstellungen können nicht gespeichert werden. „%1“ ist keine Ihrer geplanten Aufgaben. Bitte wählen Sie eine Aufgabe aus der Liste und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>skedo::TaskGridModel</name>
    <message>
        <source>Last run %1: %2</source>
        <translation>Letzter Lauf %1: %2</translation>
    </message>
</context>
<context>
    <name>skedo::TaskGridView</name>
    <message>
        <source>Scheduled tasks</source>
        <translation>Geplante Aufgaben</translation>
    </message>
</context>
<context>
    <name>skedo::WizardPage</name>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Zurück</translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Are you sure you wish to exit the New Task Wizard?</source>
        <translation>Möchten Sie den Assistenten für neue Aufgaben wirklich beenden?</translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizConditions</name>
    <message>
        <source>Task Wizard - Conditions</source>
        <translation>Aufgaben-Assistent - Bedingungen</translation>
    </message>
    <message>
        <source>Conditions (check all that apply)</source>
        <translation>Bedingungen (alle zutreffenden ankreuzen)</translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exists.</source>
        <translation>Aufgabe nur ausführen, wenn die Datei(en) vorhanden sind.</translation>
    </message>
    <message>
        <source>If you checked &quot;Execute Task If a File Exists&quot;, then enter in the full path to the file that needs to exist here (e.g. /tmp/todaysfile.txt). Separate multiple files by a single space.</source>
        <translation>Wenn Sie „Aufgabe nur ausführen, wenn eine Datei existiert“ angekreuzt haben, geben Sie hier den vollständigen Pfad zu der Datei ein, die vorhanden sein muss (z. B. /tmp/todaysfile.txt). Trennen Sie mehrere Dateien durch ein einzelnes Leerzeichen.</translation>
    </message>
    <message>
        <source>Full path to file(s) that must exist</source>
        <translation>Vollständiger Pfad zu den Dateien, die vorhanden sein müssen</translation>
    </message>
    <message>
        <source>Full path to file(s) that must exist. Separate multiple files by a single space.</source>
        <translation>Vollständiger Pfad zu den Dateien, die vorhanden sein müssen. Mehrere Dateien durch ein einzelnes Leerzeichen trennen.</translation>
    </message>
    <message>
        <source>Command Line Arguments.</source>
        <translation>Befehlszeilenargumente.</translation>
    </message>
    <message>
        <source>If you checked &quot;Task Command Line Arguments&quot;, then enter in each argument to the program that is being executed. Separate multiple arguments by a single space.</source>
        <translation>Wenn Sie „Befehlszeilenargumente der Aufgabe“ angekreuzt haben, geben Sie hier jedes Argument für das auszuführende Programm ein. Trennen Sie mehrere Argumente durch ein einzelnes Leerzeichen.</translation>
    </message>
    <message>
        <source>(Separate multiple arguments by a single space.)</source>
        <translation>(Mehrere Argumente durch ein einzelnes Leerzeichen trennen.)</translation>
    </message>
    <message>
        <source>Stop Task After</source>
        <translation>Aufgabe beenden nach</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to verify a file exists prior to executing the scheduled task.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo vor dem Ausführen der geplanten Aufgabe prüfen soll, ob eine Datei vorhanden ist.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send command line arguments to the task or program that is being executed.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo der ausgeführten Aufgabe bzw. dem Programm Befehlszeilenargumente übergeben soll.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to stop the scheduled task after it has been running for a specified number of hours or minutes.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo die geplante Aufgabe beenden soll, nachdem sie eine bestimmte Anzahl von Stunden oder Minuten gelaufen ist.</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Bedingungen</translation>
    </message>
    <message>
        <source>Execute Reminder Only If File(s) Exists.</source>
        <translation>Erinnerung nur ausführen, wenn die Datei(en) vorhanden sind.</translation>
    </message>
    <message>
        <source>Since you have selected &quot;Execute If File Exists&quot;, you must enter in the FULL PATH the to the file(s) that must exist in order for the task to execute (e.g. /tmp/todaysfile.txt). If there is more than one file that must exist, separate each file by a space. If you do not wish to utilize this option, select the CANCEL button below.</source>
        <translation>Da Sie „Nur ausführen, wenn Datei existiert“ gewählt haben, müssen Sie den VOLLSTÄNDIGEN PFAD zu der Datei bzw. den Dateien angeben, die vorhanden sein müssen, damit die Aufgabe ausgeführt wird (z. B. /tmp/todaysfile.txt). Müssen mehrere Dateien vorhanden sein, trennen Sie sie durch ein Leerzeichen. Wenn Sie diese Option nicht verwenden möchten, wählen Sie unten ABBRECHEN.</translation>
    </message>
    <message>
        <source>Command line arguments cannot be blank. Since you have selected &quot;Task Command Line Arguments&quot;, please enter in the arguments you wish to use. If you do not wish to utilize this option, select the CANCEL button below</source>
        <translation>Die Befehlszeilenargumente dürfen nicht leer sein. Da Sie „Befehlszeilenargumente der Aufgabe“ gewählt haben, geben Sie bitte die gewünschten Argumente ein. Wenn Sie diese Option nicht verwenden möchten, wählen Sie unten ABBRECHEN</translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizEmailOptions</name>
    <message>
        <source>Task Wizard - Email Options</source>
        <translation>Aufgaben-Assistent - E-Mail-Optionen</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertigstellen</translation>
    </message>
    <message>
        <source>Enter email address. If you want to send the email message to multiple email addresses, then separate each email address by a space (e.g. jane.doe@example.org john.doe@example.org)</source>
        <translation>Geben Sie die E-Mail-Adresse ein. Wenn Sie die Nachricht an mehrere Adressen senden möchten, trennen Sie diese durch ein Leerzeichen (z. B. jane.doe@example.org john.doe@example.org)</translation>
    </message>
    <message>
        <source>Enter the text of the email message that you want to be sent after the task completes.</source>
        <translation>Geben Sie den Text der E-Mail-Nachricht ein, die nach Abschluss der Aufgabe gesendet werden soll.</translation>
    </message>
    <message>
        <source>Email Options</source>
        <translation>E-Mail-Optionen</translation>
    </message>
    <message>
        <source>Send Email When Task is Launched.</source>
        <translation>E-Mail senden, wenn die Aufgabe gestartet wird.</translation>
    </message>
    <message>
        <source>Email Message</source>
        <translation>E-Mail-Nachricht</translation>
    </message>
    <message>
        <source>To Email Address:</source>
        <translation>An E-Mail-Adresse:</translation>
    </message>
    <message>
        <source>Separate multiple email addresses by a single space.</source>
        <translation>Mehrere E-Mail-Adressen durch ein einzelnes Leerzeichen trennen.</translation>
    </message>
    <message>
        <source>Send Email When Task is Complete.</source>
        <translation>E-Mail senden, wenn die Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send an email when the task is complete.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo eine E-Mail senden soll, sobald die Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send an email when the task has started.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo eine E-Mail senden soll, sobald die Aufgabe gestartet wurde.</translation>
    </message>
    <message>
        <source>Email Reminder. Select this option if you wish to have Skedo email the reminder message to one or more specified email addresses.</source>
        <translation>E-Mail-Erinnerung. Wählen Sie diese Option, wenn Skedo die Erinnerungsmeldung an eine oder mehrere angegebene E-Mail-Adressen senden soll.</translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to email the reminder message to one or more specified email addresses.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn Skedo die Erinnerungsmeldung an eine oder mehrere angegebene E-Mail-Adressen senden soll.</translation>
    </message>
    <message>
        <source>Email Subject</source>
        <translation>E-Mail-Betreff</translation>
    </message>
    <message>
        <source>Enter the subject of the email reminder here.</source>
        <translation>Geben Sie hier den Betreff der E-Mail-Erinnerung ein.</translation>
    </message>
    <message>
        <source>To Email Address: (separate multiple addresses by a space)</source>
        <translation>An E-Mail-Adresse: (mehrere Adressen durch ein Leerzeichen trennen)</translation>
    </message>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server. Would you like to configure Skedo now?</source>
        <translation>Ihr E-Mail-Server wurde nicht gefunden. Damit Skedo E-Mails senden kann, müssen Sie Skedo zuerst für Ihren E-Mail-Server einrichten. Möchten Sie Skedo jetzt einrichten?</translation>
    </message>
    <message>
        <source>The &quot;Email Message&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email message or select the CANCEL button to NOT send an email message when the task is started.</source>
        <translation>Das Feld „E-Mail-Nachricht“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-Nachricht einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die Aufgabe gestartet wird.</translation>
    </message>
    <message>
        <source>The &quot;Email Subject&quot; field cannot be blank. Please select the RETRY button below to enter in a subject for the auto-email or select the CANCEL button to NOT send an email message when the reminder message is displayed.</source>
        <translation>Das Feld „E-Mail-Betreff“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um einen Betreff für die automatische E-Mail einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die Erinnerungsmeldung angezeigt wird.</translation>
    </message>
    <message>
        <source>task is started.</source>
        <translation>Aufgabe gestartet wird.</translation>
    </message>
    <message>
        <source>reminder message is displayed.</source>
        <translation>Erinnerungsmeldung angezeigt wird.</translation>
    </message>
    <message>
        <source>The &quot;Email Address&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email </source>
        <translation>Das Feld „E-Mail-Adresse“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-</translation>
    </message>
    <message>
        <source>address or select the CANCEL button to NOT send an email message when the </source>
        <translation>Adresse einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die </translation>
    </message>
    <message>
        <source>The &quot;Email Message&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email message or select the CANCEL button to NOT send an email message when the task is complete.</source>
        <translation>Das Feld „E-Mail-Nachricht“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-Nachricht einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>The &quot;To Email Address&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email address or select the CANCEL button to NOT send an email message when the task is complete.</source>
        <translation>Das Feld „An E-Mail-Adresse“ darf nicht leer sein. Wählen Sie unten WIEDERHOLEN, um eine gültige E-Mail-Adresse einzugeben, oder ABBRECHEN, um KEINE E-Mail zu senden, wenn die Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>task is complete.</source>
        <translation>Aufgabe abgeschlossen ist.</translation>
    </message>
    <message>
        <source>Your new task has successfully been added to Skedo.</source>
        <translation>Ihre neue Aufgabe wurde erfolgreich zu Skedo hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizardFreq</name>
    <message>
        <source>Task Wizard - Schedule</source>
        <translation>Aufgaben-Assistent - Zeitplan</translation>
    </message>
    <message>
        <source>Start Date and Time</source>
        <translation>Startdatum und -zeit</translation>
    </message>
    <message>
        <source>Select the next start date you want the task to execute on. Note this date CANNOT be in the past.</source>
        <translation>Wählen Sie das nächste Startdatum, an dem die Aufgabe ausgeführt werden soll. Dieses Datum darf NICHT in der Vergangenheit liegen.</translation>
    </message>
    <message>
        <source>Select the next start time you want the task to execute on. Note if the start date is today&apos;s date, the start time CANNOT be less than the current time.</source>
        <translation>Wählen Sie die nächste Startzeit, zu der die Aufgabe ausgeführt werden soll. Ist das Startdatum heute, darf die Startzeit NICHT vor der aktuellen Uhrzeit liegen.</translation>
    </message>
    <message>
        <source>Next Start Date</source>
        <translation>Nächstes Startdatum</translation>
    </message>
    <message>
        <source>Next StartTime</source>
        <translation>Nächste Startzeit</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>Every minute(s)</source>
        <translation>Alle Minute(n)</translation>
    </message>
    <message>
        <source>Skip Dates Contained in Holiday File</source>
        <translation>Tage aus der Feiertagsdatei überspringen</translation>
    </message>
    <message>
        <source>Edit Holiday File</source>
        <translation>Feiertagsdatei bearbeiten</translation>
    </message>
    <message>
        <source>Invalid start date. Start date cannot be prior to current day.</source>
        <translation>Ungültiges Startdatum. Das Startdatum darf nicht vor dem heutigen Tag liegen.</translation>
    </message>
    <message>
        <source>Invalid start time. Start date and time cannot be in the past.</source>
        <translation>Ungültige Startzeit. Startdatum und -zeit dürfen nicht in der Vergangenheit liegen.</translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizardMain</name>
    <message>
        <source>Task Wizard</source>
        <translation>Aufgaben-Assistent</translation>
    </message>
    <message>
        <source>Welcome to the new task wizard. This wizard will walk you through the process of adding a new task to Skedo. Please select the type of task you would like to schedule.</source>
        <translation>Willkommen beim Assistenten für neue Aufgaben. Dieser Assistent führt Sie Schritt für Schritt durch das Hinzufügen einer neuen Aufgabe zu Skedo. Bitte wählen Sie die Art der Aufgabe, die Sie planen möchten.</translation>
    </message>
    <message>
        <source>Automated Reminder Message</source>
        <translation>Automatische Erinnerungsmeldung</translation>
    </message>
    <message>
        <source>Program (e.g. a program or a shell script)</source>
        <translation>Programm (z. B. ein Programm oder ein Shell-Skript)</translation>
    </message>
    <message>
        <source>Type of task</source>
        <translation>Art der Aufgabe</translation>
    </message>
    <message>
        <source>Unable to locate </source>
        <translation>Nicht gefunden: </translation>
    </message>
    <message>
        <source>. This program is required is order to schedule an automated reminder message. To correct this problem, please re-install Skedo.</source>
        <translation>. Dieses Programm wird benötigt, um eine automatische Erinnerungsmeldung zu planen. Um das Problem zu beheben, installieren Sie Skedo bitte neu.</translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizardTaskLocation</name>
    <message>
        <source>Task Wizard - Location</source>
        <translation>Aufgaben-Assistent - Speicherort</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Please enter in the full path to the task or program you wish to schedule (e.g. /usr/local/bin/myprogram).</source>
        <translation>Bitte geben Sie den vollständigen Pfad zu der Aufgabe bzw. dem Programm ein, das Sie planen möchten (z. B. /usr/local/bin/myprogram).</translation>
    </message>
    <message>
        <source>Enter the task you want to schedule here. The task must be a valid executable such as a shell script or a program file.</source>
        <translation>Geben Sie hier die Aufgabe ein, die Sie planen möchten. Die Aufgabe muss eine gültige ausführbare Datei sein, etwa ein Shell-Skript oder eine Programmdatei.</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Network Options</source>
        <translation>Netzwerkoptionen</translation>
    </message>
    <message>
        <source>Check this box if you wish to execute your task on a remote machine.</source>
        <translation>Kreuzen Sie dieses Feld an, wenn die Aufgabe auf einem entfernten Rechner ausgeführt werden soll.</translation>
    </message>
    <message>
        <source>Execute task on remote machine</source>
        <translation>Aufgabe auf entferntem Rechner ausführen</translation>
    </message>
    <message>
        <source>Ostrel</source>
        <translation>Ostrel</translation>
    </message>
    <message>
        <source>Execute task on remote machine. This option requires that the</source>
        <translation>Aufgabe auf entferntem Rechner ausführen. Diese Option setzt voraus, dass das</translation>
    </message>
    <message>
        <source>add-on be running on the host machine.</source>
        <translation>Add-on auf dem Zielrechner läuft.</translation>
    </message>
    <message>
        <source>Task Description</source>
        <translation>Aufgabenbeschreibung</translation>
    </message>
    <message>
        <source>Task Description or Comments:</source>
        <translation>Beschreibung oder Kommentare zur Aufgabe:</translation>
    </message>
    <message>
        <source>Task Priority</source>
        <translation>Priorität der Aufgabe</translation>
    </message>
    <message>
        <source>Execute Task With</source>
        <translation>Aufgabe ausführen mit</translation>
    </message>
    <message>
        <source>Changing the task priority of a process can make it run faster or slower (depending on whether you raise or lower the priority).</source>
        <translation>Wenn Sie die Priorität eines Prozesses ändern, kann er schneller oder langsamer laufen (je nachdem, ob Sie die Priorität erhöhen oder senken).</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Reminder Message</source>
        <translation>Erinnerungsmeldung</translation>
    </message>
    <message>
        <source>High System Priority</source>
        <translation>Hohe Systempriorität</translation>
    </message>
    <message>
        <source>Normal System Priority</source>
        <translation>Normale Systempriorität</translation>
    </message>
    <message>
        <source>Low System Priority</source>
        <translation>Niedrige Systempriorität</translation>
    </message>
    <message>
        <source>Task field cannot be empty. Please enter in the full path to the program you wish to schedule from the remote machine (e.g. /usr/local/bin/myprogram).</source>
        <translation>Das Feld „Aufgabe“ darf nicht leer sein. Bitte geben Sie den vollständigen Pfad zu dem Programm auf dem entfernten Rechner ein, das Sie planen möchten (z. B. /usr/local/bin/myprogram).</translation>
    </message>
    <message>
        <source>This copy of Skedo has no network machine browser, so a remote machine cannot be chosen. The task will run on this computer.</source>
        <translation>Diese Skedo-Installation hat keinen Netzwerk-Browser, daher kann kein entfernter Rechner ausgewählt werden. Die Aufgabe wird auf diesem Computer ausgeführt.</translation>
    </message>
    <message>
        <source>Choose the program to schedule</source>
        <translation>Zu planendes Programm auswählen</translation>
    </message>
    <message>
        <source>Validating</source>
        <translation>Überprüfung</translation>
    </message>
    <message>
        <source>Validing remote task. Please wait...</source>
        <translation>Die entfernte Aufgabe wird überprüft. Bitte warten...</translation>
    </message>
    <message>
        <source>Task field cannot be empty. Please enter in the full path to the program you wish to schedule (e.g. /usr/local/bin/myprogram)</source>
        <translation>Das Feld „Aufgabe“ darf nicht leer sein. Bitte geben Sie den vollständigen Pfad zu dem Programm ein, das Sie planen möchten (z. B. /usr/local/bin/myprogram)</translation>
    </message>
    <message>
        <source>Unable to locate </source>
        <translation>Nicht gefunden: </translation>
    </message>
    <message>
        <source>. Please enter the full path to the program you wish to schedule (e.g. /usr/local/bin/myprogram)</source>
        <translation>. Bitte geben Sie den vollständigen Pfad zu dem Programm ein, das Sie planen möchten (z. B. /usr/local/bin/myprogram)</translation>
    </message>
    <message>
        <source> is an invalid path. </source>
        <translation> ist ein ungültiger Pfad. </translation>
    </message>
    <message>
        <source>Please verify you typed in the correct path to the task you wish to schedule and then try again.</source>
        <translation>Bitte prüfen Sie, ob Sie den Pfad zu der zu planenden Aufgabe richtig eingegeben haben, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Reminder field cannot be empty. Please enter in a message that you would like to be reminded of.</source>
        <translation>Das Feld „Erinnerung“ darf nicht leer sein. Bitte geben Sie eine Nachricht ein, an die Sie erinnert werden möchten.</translation>
    </message>
</context>
<context>
    <name>skedo::frmDownloadOT</name>
    <message>
        <source>Download Ostrel?</source>
        <translation>Ostrel herunterladen?</translation>
    </message>
    <message>
        <source>In order to execute tasks on a remote machine, you will need to install Ostrel on each machine you wish to execute remote tasks on. For example, if you have a program called &quot;My Program&quot; and it is located in the my_remote_machine:/opt/ directory, you would need to install Ostrel on the computer named my_remote_machine.</source>
        <translation>Um Aufgaben auf entfernten Rechnern auszuführen, müssen Sie Ostrel auf jedem Rechner installieren, auf dem entfernte Aufgaben laufen sollen. Wenn Sie zum Beispiel ein Programm namens „My Program“ im Verzeichnis my_remote_machine:/opt/ haben, müssen Sie Ostrel auf dem Rechner my_remote_machine installieren.</translation>
    </message>
    <message>
        <source>Once Ostrel is installed, it will &quot;listen&quot; for instructions from Skedo to execute tasks locally on the machine Ostrel is installed on by using the CPU of that machine and not the machine Skedo is installed on. By installing Ostrel on several machines, you are able to distribute the processing of multiple tasks across multiple machines and are only required to have one install of Skedo that sends instructions to the remote machines that have Ostrel installed on.</source>
        <translation>Sobald Ostrel installiert ist, „lauscht“ es auf Anweisungen von Skedo und führt Aufgaben lokal auf dem Rechner aus, auf dem Ostrel installiert ist – mit dessen Prozessor und nicht mit dem des Rechners, auf dem Skedo installiert ist. Wenn Sie Ostrel auf mehreren Rechnern installieren, können Sie die Verarbeitung vieler Aufgaben auf mehrere Rechner verteilen und brauchen nur eine Skedo-Installation, die den entfernten Rechnern mit Ostrel Anweisungen sendet.</translation>
    </message>
    <message>
        <source>You can download the Ostrel add-on from </source>
        <translation>Sie können das Add-on Ostrel herunterladen unter </translation>
    </message>
    <message>
        <source>Click here to download Ostrel now.</source>
        <translation>Klicken Sie hier, um Ostrel jetzt herunterzuladen.</translation>
    </message>
    <message>
        <source>Ostrel download page</source>
        <translation>Downloadseite von Ostrel</translation>
    </message>
    <message>
        <source>Would you like to download Ostrel now?</source>
        <translation>Möchten Sie Ostrel jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Unable To Connect To </source>
        <translation>Keine Verbindung zu </translation>
    </message>
</context>
<context>
    <name>skedo::frmEmailSettings</name>
    <message>
        <source>My SMTP Server requires authentication (i.e. user ID and password)</source>
        <translation>Mein SMTP-Server erfordert eine Anmeldung (d. h. Benutzerkennung und Passwort)</translation>
    </message>
    <message>
        <source>Error occurred while trying to process the email.dat file. Your email settings have been reset.</source>
        <translation>Beim Verarbeiten der Datei email.dat ist ein Fehler aufgetreten. Ihre E-Mail-Einstellungen wurden zurückgesetzt.</translation>
    </message>
    <message>
        <source>Email Settings</source>
        <translation>E-Mail-Einstellungen</translation>
    </message>
    <message>
        <source>Please enter in the name of your outgoing email server. Please note in order for Skedo to send an email, you must be connected to your email server at the time the task is executed AND your email server MUST support SMTP. If you are using Skedo on a machine that requires you be connected to the internet (e.g. American Online), please make you are connected to the internet at the time your task is scheduled if you want Skedo to be able to send emails.</source>
        <translation>Bitte geben Sie den Namen Ihres Postausgangsservers ein. Beachten Sie: Damit Skedo eine E-Mail senden kann, müssen Sie zum Zeitpunkt der Ausführung der Aufgabe mit Ihrem E-Mail-Server verbunden sein UND Ihr E-Mail-Server MUSS SMTP unterstützen. Wenn Sie Skedo auf einem Rechner verwenden, der eine Internetverbindung herstellen muss (z. B. per Einwahl), stellen Sie bitte sicher, dass Sie zum geplanten Zeitpunkt mit dem Internet verbunden sind, wenn Skedo E-Mails senden soll.</translation>
    </message>
    <message>
        <source>SMTP Server Name:</source>
        <translation>SMTP-Servername:</translation>
    </message>
    <message>
        <source>Your SMTP User ID:</source>
        <translation>Ihre SMTP-Benutzerkennung:</translation>
    </message>
    <message>
        <source>Your SMTP Password:</source>
        <translation>Ihr SMTP-Passwort:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Invalid Server Name</source>
        <translation>Ungültiger Servername</translation>
    </message>
    <message>
        <source>The server name field cannot be blank. Please enter in a valid SMTP server name or click the cancel button to exit.</source>
        <translation>Das Feld für den Servernamen darf nicht leer sein. Bitte geben Sie einen gültigen SMTP-Servernamen ein oder klicken Sie auf „Abbrechen“, um das Fenster zu schließen.</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>Ungültige Benutzerkennung</translation>
    </message>
    <message>
        <source>Please enter in a valid user ID for your SMTP server or uncheck the &apos;My SMTP Server requires authentication (i.e. user ID and password)&apos; checkbox if your server does not require a user ID and password to send outgoing email.</source>
        <translation>Bitte geben Sie eine gültige Benutzerkennung für Ihren SMTP-Server ein oder entfernen Sie das Häkchen bei „Mein SMTP-Server erfordert eine Anmeldung (d. h. Benutzerkennung und Passwort)“, wenn Ihr Server zum Senden von E-Mails keine Benutzerkennung und kein Passwort verlangt.</translation>
    </message>
    <message>
        <source>Invalid User Password</source>
        <translation>Ungültiges Passwort</translation>
    </message>
    <message>
        <source>Please enter in a valid password for your SMTP server or uncheck the &apos;My SMTP Server requires authentication (i.e. user ID and password)&apos; checkbox if your server does not require a user id and password to send outgoing email.</source>
        <translation>Bitte geben Sie ein gültiges Passwort für Ihren SMTP-Server ein oder entfernen Sie das Häkchen bei „Mein SMTP-Server erfordert eine Anmeldung (d. h. Benutzerkennung und Passwort)“, wenn Ihr Server zum Senden von E-Mails keine Benutzerkennung und kein Passwort verlangt.</translation>
    </message>
    <message>
        <source>Send Test Email?</source>
        <translation>Test-E-Mail senden?</translation>
    </message>
    <message>
        <source>Would you like to send a test email using this email server?</source>
        <translation>Möchten Sie über diesen E-Mail-Server eine Test-E-Mail senden?</translation>
    </message>
    <message>
        <source>Invalid Email Configuration</source>
        <translation>Ungültige E-Mail-Konfiguration</translation>
    </message>
    <message>
        <source>Allow sending the password without encryption</source>
        <translation>Senden des Passworts ohne Verschlüsselung erlauben</translation>
    </message>
    <message>
        <source>host or host:port, e.g. mail.example.org:587</source>
        <translation>Host oder Host:Port, z. B. mail.example.org:587</translation>
    </message>
</context>
<context>
    <name>skedo::frmMain</name>
    <message>
        <source>Skedo 2.0</source>
        <translation>Skedo 2.0</translation>
    </message>
    <message>
        <source>Tasks - Right mouse click task below for additional options.</source>
        <translation>Aufgaben - Rechtsklick auf eine Aufgabe zeigt weitere Optionen.</translation>
    </message>
    <message>
        <source>Task Grid</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Skedo 2.0 - </source>
        <translation>Skedo 2.0 - </translation>
    </message>
    <message>
        <source>Tasks - To add a task, click the &apos;Add Task&apos; button below.</source>
        <translation>Aufgaben - Um eine Aufgabe hinzuzufügen, klicken Sie unten auf „Aufgabe hinzufügen“.</translation>
    </message>
    <message>
        <source>No task selected.</source>
        <translation>Keine Aufgabe ausgewählt.</translation>
    </message>
    <message>
        <source>No task selected. To edit an item, please place your mouse over the task you want to edit and then double click that task with your mouse.</source>
        <translation>Keine Aufgabe ausgewählt. Um einen Eintrag zu bearbeiten, zeigen Sie mit der Maus auf die gewünschte Aufgabe und doppelklicken Sie dann darauf.</translation>
    </message>
    <message>
        <source>No task selected. To delete a task, place your mouse cursor over the task you wish to delete on the task grid and then press the delete key on your keyboard. </source>
        <translation>Keine Aufgabe ausgewählt. Um eine Aufgabe zu löschen, zeigen Sie mit dem Mauszeiger in der Aufgabenliste auf die Aufgabe und drücken Sie dann die Entf-Taste auf Ihrer Tastatur. </translation>
    </message>
    <message>
        <source>The Skedo service has been successfully installed and is currently running.</source>
        <translation>Der Skedo-Dienst wurde erfolgreich installiert und läuft jetzt.</translation>
    </message>
    <message>
        <source>Tasks - To add a task, select &apos;New Task&apos; under the &apos;File&apos; menu above.</source>
        <translation>Aufgaben - Um eine Aufgabe hinzuzufügen, wählen Sie oben im Menü „Datei“ den Eintrag „Neue Aufgabe“.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Task</source>
        <translation>&amp;Neue Aufgabe</translation>
    </message>
    <message>
        <source>&amp;Save Task Settings</source>
        <translation>Aufgabeneinstellungen &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Log File</source>
        <translation>&amp;Protokolldatei</translation>
    </message>
    <message>
        <source>&amp;View Holiday File</source>
        <translation>&amp;Feiertagsdatei anzeigen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Edit Task</source>
        <translation>Aufgabe &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Delete Task</source>
        <translation>Aufgabe &amp;löschen</translation>
    </message>
    <message>
        <source>E&amp;dit Holiday File</source>
        <translation>Feiertagsdatei b&amp;earbeiten</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Email Server Settings</source>
        <translation>&amp;E-Mail-Servereinstellungen</translation>
    </message>
    <message>
        <source>&amp;Send Test Email</source>
        <translation>&amp;Test-E-Mail senden</translation>
    </message>
    <message>
        <source>Launch Skedo When Computer Starts</source>
        <translation>Skedo beim Computerstart ausführen</translation>
    </message>
    <message>
        <source>Display Warning Message On Exit</source>
        <translation>Warnmeldung beim Beenden anzeigen</translation>
    </message>
    <message>
        <source>Notify On The Desktop When A Task Fails</source>
        <translation>Auf dem Desktop benachrichtigen, wenn eine Aufgabe fehlschlägt</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation>Rechnername</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help on Skedo</source>
        <translation>Hilfe zu Skedo</translation>
    </message>
    <message>
        <source>&amp;About Skedo</source>
        <translation>Ü&amp;ber Skedo</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>Save Tasks</source>
        <translation>Aufgaben speichern</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>View Details</source>
        <translation>Details anzeigen</translation>
    </message>
    <message>
        <source>Run Task</source>
        <translation>Aufgabe ausführen</translation>
    </message>
    <message>
        <source>Stop Task</source>
        <translation>Aufgabe beenden</translation>
    </message>
    <message>
        <source>Enable Task</source>
        <translation>Aufgabe aktivieren</translation>
    </message>
    <message>
        <source>Disable Task</source>
        <translation>Aufgabe deaktivieren</translation>
    </message>
    <message>
        <source>View Task Number %1 Details</source>
        <translation>Details der Aufgabe Nummer %1 anzeigen</translation>
    </message>
    <message>
        <source>Run Task Number %1 Now.</source>
        <translation>Aufgabe Nummer %1 jetzt ausführen.</translation>
    </message>
    <message>
        <source>Edit Task Number %1 Settings</source>
        <translation>Einstellungen der Aufgabe Nummer %1 bearbeiten</translation>
    </message>
    <message>
        <source>Delete Task Number %1 From Skedo</source>
        <translation>Aufgabe Nummer %1 aus Skedo löschen</translation>
    </message>
    <message>
        <source>Enable Task Number %1</source>
        <translation>Aufgabe Nummer %1 aktivieren</translation>
    </message>
    <message>
        <source>Disable Task Number %1</source>
        <translation>Aufgabe Nummer %1 deaktivieren</translation>
    </message>
    <message>
        <source>Stop Task Number %1</source>
        <translation>Aufgabe Nummer %1 beenden</translation>
    </message>
    <message>
        <source>Task number %1 is currently running. To edit this task, you must wait for the task to complete. Please note, you can manually stop the task by right mouse clicking the task on the main task grid and then selecting the &quot;Stop Task&quot; option from the popup menu.</source>
        <translation>Die Aufgabe Nummer %1 läuft gerade. Um diese Aufgabe zu bearbeiten, müssen Sie warten, bis sie abgeschlossen ist. Sie können die Aufgabe auch selbst beenden: Klicken Sie in der Aufgabenliste mit der rechten Maustaste auf die Aufgabe und wählen Sie im Kontextmenü „Aufgabe beenden“.</translation>
    </message>
    <message>
        <source>Unable to locate the help file %1.</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>About Skedo</source>
        <translation>Über Skedo</translation>
    </message>
    <message>
        <source>&lt;b&gt;Skedo&lt;/b&gt;&lt;br&gt;Version %1&lt;br&gt;&lt;br&gt;A desktop task scheduler for Linux.</source>
        <translation>&lt;b&gt;Skedo&lt;/b&gt;&lt;br&gt;Version %1&lt;br&gt;&lt;br&gt;Ein Aufgabenplaner für den Linux-Desktop.</translation>
    </message>
    <message>
        <source>Install Skedo as a user service</source>
        <translation>Skedo als Benutzerdienst installieren</translation>
    </message>
    <message>
        <source>Uninstall Skedo user service</source>
        <translation>Skedo-Benutzerdienst deinstallieren</translation>
    </message>
</context>
<context>
    <name>skedo::frmNetworkMachines</name>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Available Hosts</source>
        <translation>Verfügbare Rechner</translation>
    </message>
    <message>
        <source>Computer &amp;name or address:</source>
        <translation>Rechner&amp;name oder -adresse:</translation>
    </message>
    <message>
        <source>Type the name or address of a machine that the search does not list.</source>
        <translation>Geben Sie den Namen oder die Adresse eines Rechners ein, den die Suche nicht auflistet.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Searching network...</source>
        <translation>Netzwerk wird durchsucht...</translation>
    </message>
    <message>
        <source>In order to execute tasks on a remote machine Skedo must have access to that machine and there are currently no other computers on your network that are accessible from this machine. Please verify that you are connected to your network and that you have the appropriate system privileges to view the other computers on your network and that those computers are connected to the network.</source>
        <translation>Um Aufgaben auf einem entfernten Rechner auszuführen, muss Skedo Zugriff auf diesen Rechner haben, und derzeit sind von diesem Rechner aus keine anderen Computer in Ihrem Netzwerk erreichbar. Bitte prüfen Sie, ob Sie mit Ihrem Netzwerk verbunden sind, ob Sie die nötigen Systemrechte haben, um die anderen Computer in Ihrem Netzwerk zu sehen, und ob diese Computer mit dem Netzwerk verbunden sind.</translation>
    </message>
    <message>
        <source>No host selected. Please select a valid host or press the &quot;Cancel&quot; button if you do not wish to schedule this task remotely.</source>
        <translation>Kein Rechner ausgewählt. Bitte wählen Sie einen gültigen Rechner aus oder klicken Sie auf „Abbrechen“, wenn diese Aufgabe nicht entfernt ausgeführt werden soll.</translation>
    </message>
    <message>
        <source>Connect with &amp;SSH (no agent needed)</source>
        <translation>Mit &amp;SSH verbinden (kein Agent nötig)</translation>
    </message>
    <message>
        <source>Run tasks on this machine with the system&apos;s ssh client and your SSH keys.</source>
        <translation>Aufgaben auf diesem Rechner mit dem SSH-Client des Systems und Ihren SSH-Schlüsseln ausführen.</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Benutzer:</translation>
    </message>
    <message>
        <source>as ssh chooses</source>
        <translation>ssh-Vorgabe</translation>
    </message>
    <message>
        <source>P&amp;ort:</source>
        <translation>P&amp;ort:</translation>
    </message>
    <message>
        <source>The SSH port must be a number from 1 to 65535.</source>
        <translation>Der SSH-Port muss eine Zahl von 1 bis 65535 sein.</translation>
    </message>
</context>
<context>
    <name>skedo::frmRunOutput</name>
    <message>
        <source>Output of task %1, %2</source>
        <translation>Ausgabe der Aufgabe %1, %2</translation>
    </message>
    <message>
        <source>Reading the output...</source>
        <translation>Die Ausgabe wird gelesen...</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>The output of this run is no longer kept.</source>
        <translation>Die Ausgabe dieser Ausführung wird nicht mehr aufbewahrt.</translation>
    </message>
    <message>
        <source>The run printed more than is kept: the first %1 bytes were dropped.</source>
        <translation>Die Ausführung hat mehr ausgegeben, als aufbewahrt wird: Die ersten %1 Bytes wurden verworfen.</translation>
    </message>
    <message>
        <source>The run printed nothing.</source>
        <translation>Die Ausführung hat nichts ausgegeben.</translation>
    </message>
</context>
<context>
    <name>skedo::frmShowDetails</name>
    <message>
        <source>Task Details</source>
        <translation>Aufgabendetails</translation>
    </message>
    <message>
        <source>Task Number:</source>
        <translation>Aufgabennummer:</translation>
    </message>
    <message>
        <source>Task Location:</source>
        <translation>Speicherort der Aufgabe:</translation>
    </message>
    <message>
        <source>Execute Task On:</source>
        <translation>Aufgabe ausführen auf:</translation>
    </message>
    <message>
        <source>Task Description:</source>
        <translation>Aufgabenbeschreibung:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Next Start Date:</source>
        <translation>Nächstes Startdatum:</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>Häufigkeit:</translation>
    </message>
    <message>
        <source>Skip Holidays:</source>
        <translation>Feiertage überspringen:</translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exist:</source>
        <translation>Aufgabe nur ausführen, wenn Datei(en) vorhanden:</translation>
    </message>
    <message>
        <source>Command Line Arguments:</source>
        <translation>Befehlszeilenargumente:</translation>
    </message>
    <message>
        <source>Stop Task After:</source>
        <translation>Aufgabe beenden nach:</translation>
    </message>
    <message>
        <source>Email The Following Message After Task Is Launched:</source>
        <translation>Diese Nachricht per E-Mail senden, wenn die Aufgabe gestartet wurde:</translation>
    </message>
    <message>
        <source>Deliver To Email Address For Above Message:</source>
        <translation>Empfängeradresse für die obige Nachricht:</translation>
    </message>
    <message>
        <source>Email The Following Message After Task Has Finished:</source>
        <translation>Diese Nachricht per E-Mail senden, wenn die Aufgabe beendet ist:</translation>
    </message>
    <message>
        <source>Next starts</source>
        <translation>Nächste Starts</translation>
    </message>
    <message>
        <source>Local Machine - Machine Skedo is currently installed on.</source>
        <translation>Lokaler Rechner - der Rechner, auf dem Skedo installiert ist.</translation>
    </message>
    <message>
        <source> - Remote Machine</source>
        <translation> - Entfernter Rechner</translation>
    </message>
    <message>
        <source>None Provided</source>
        <translation>Keine Angabe</translation>
    </message>
    <message>
        <source> at </source>
        <translation> um </translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>No Files Specified</source>
        <translation>Keine Dateien angegeben</translation>
    </message>
    <message>
        <source>No Arguments Specified</source>
        <translation>Keine Argumente angegeben</translation>
    </message>
    <message>
        <source>No Email Message Specified</source>
        <translation>Keine E-Mail-Nachricht angegeben</translation>
    </message>
    <message>
        <source>No Email Addresses Specified</source>
        <translation>Keine E-Mail-Adressen angegeben</translation>
    </message>
    <message>
        <source>None: the rule gives no start from the stored one.</source>
        <translation>Keiner: Die Regel ergibt ab dem gespeicherten Start keinen weiteren Start.</translation>
    </message>
    <message>
        <source>Policies:</source>
        <translation>Richtlinien:</translation>
    </message>
    <message>
        <source>No Policies Set</source>
        <translation>Keine Richtlinien festgelegt</translation>
    </message>
</context>
<context>
    <name>skedo::holidayFRM</name>
    <message>
        <source>Holiday Schedule</source>
        <translation>Feiertagsplan</translation>
    </message>
    <message>
        <source>Holidays</source>
        <translation>Feiertage</translation>
    </message>
    <message>
        <source>Date (mm/dd/yyyy)</source>
        <translation>Datum (MM/TT/JJJJ)</translation>
    </message>
    <message>
        <source>Holiday Description</source>
        <translation>Beschreibung des Feiertags</translation>
    </message>
    <message>
        <source>Add Date</source>
        <translation>Datum hinzufügen</translation>
    </message>
    <message>
        <source>Delete Date</source>
        <translation>Datum löschen</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>The holiday &quot;%1&quot; cannot be saved: its date must be a real date written as mm/dd/yyyy. Please correct the date and then try again.</source>
        <translation>Der Feiertag „%1“ kann nicht gespeichert werden: Sein Datum muss ein gültiges Datum in der Form MM/TT/JJJJ sein. Bitte korrigieren Sie das Datum und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The holiday &quot;%1&quot; cannot be saved: a description cannot contain &quot;-!-&quot; or a line break. Please change the description and then try again.</source>
        <translation>Der Feiertag „%1“ kann nicht gespeichert werden: Eine Beschreibung darf weder „-!-“ noch einen Zeilenumbruch enthalten. Bitte ändern Sie die Beschreibung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The description field cannot be blank. Please enter in a valid description and then try again.</source>
        <translation>Das Feld „Beschreibung“ darf nicht leer sein. Bitte geben Sie eine gültige Beschreibung ein und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Your holiday settings could not be saved to %1. Please make sure that the folder can be written to and then try again.</source>
        <translation>Ihre Feiertagseinstellungen konnten nicht in %1 gespeichert werden. Bitte stellen Sie sicher, dass der Ordner beschreibbar ist, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Your holiday settings have been saved.</source>
        <translation>Ihre Feiertagseinstellungen wurden gespeichert.</translation>
    </message>
    <message>
        <source>Would you like to save your changes?</source>
        <translation>Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
</context>
</TS>
