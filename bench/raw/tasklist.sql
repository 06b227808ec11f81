-- The rows of `tidewell-cli --today 2026-12-13 tasklist`, as plain sqlite3 gives them: the
-- jobs due within 60 days (or 1440 running hours) and the sign-outs of the last 30 days.
SELECT j.ID AS id, j.UNDERCOMPN AS component, j.CompNr AS mainNumber, j.Jobbordre AS name,
       t.Name AS type, d.Name AS department, j.IsDateJob AS dateJob, j.ForfDato AS dueDate,
       j.GangTForfall AS dueHours
FROM Jobber j
LEFT JOIN (SELECT CompNr, max(Idag) AS Reading FROM Gangtimer GROUP BY CompNr) g
       ON g.CompNr = j.HListGTID
LEFT JOIN JobTypes t ON t.ID = j.JobTypeId
LEFT JOIN Departments d ON d.ID = j.DepartmentId
WHERE (j.ForfDato <= '2027-02-11' AND coalesce(j.GangTForfall, 0) = 0 AND j.IsDateJob = 1
       AND j.IsDeleted = 0)
   OR (j.GangTForfall <= g.Reading + 1440 AND j.IsDateJob = 0 AND j.GangTForfall > 0
       AND j.IsDeleted = 0)
ORDER BY j.UNDERCOMPN, j.ForfDato, j.GangTForfall;
SELECT h.ID AS historyId, h.JobbID AS jobId, h.UNDERCOMPN AS component, t.Name AS type,
       j.Jobbordre AS name, d.Name AS department, h.InfoHBleG AS whatWasDone,
       h.DatoUFRT AS dateCompleted
FROM Historikk h
LEFT JOIN Jobber j ON j.ID = h.JobbID
LEFT JOIN JobTypes t ON t.ID = j.JobTypeId
LEFT JOIN Departments d ON d.ID = j.DepartmentId
WHERE h.DatoUFRT >= '2026-11-13' AND h.DatoUFRT <= '2026-12-13' AND h.IsDeleted = 0
  AND h.IsLogItem = 0;
